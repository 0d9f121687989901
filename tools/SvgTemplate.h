#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// Parameter values of one template instance, by name.
using TemplateParams = std::map<std::string, std::string>;

/// Expands an SVG template: "${NAME}" and "${NAME:default}" take parameter values, and
/// <!--#include "file.svg" NAME=VALUE ...--> pastes another file (relative to the including one),
/// expanded with the current parameters plus the directive's own.
class SvgTemplate {
public:
    /// The expanded text; throws std::runtime_error naming the file on a missing parameter or file.
    std::string expand(const std::filesystem::path& file, const TemplateParams& params);

    /// Every file read by expand() so far, the top file first (for the build's depfile).
    const std::vector<std::filesystem::path>& getFilesRead() const { return filesRead_; }

private:
    std::string substitute(const std::string& text, const TemplateParams& params, const std::filesystem::path& file);
    std::string expandFile(const std::filesystem::path& file, const TemplateParams& params, int depth);

    std::vector<std::filesystem::path> filesRead_;
};
