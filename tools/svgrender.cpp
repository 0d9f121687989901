// Renders one SVG template instance to a PNG at one pixel per design point.
// Usage: glimmerade_svg SOURCE.svg OUT.png [--depfile FILE] [NAME=VALUE ...]

#include "SvgTemplate.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <librsvg/rsvg.h>
#include <stdexcept>

namespace {

// Writes a make rule that names the output as the target and the files read as its prerequisites,
// so a changed fragment triggers a new render.
void writeDepfile(const std::filesystem::path& depfile, const std::filesystem::path& output,
    const std::vector<std::filesystem::path>& inputs)
{
    std::filesystem::create_directories(depfile.parent_path());
    std::ofstream out(depfile);
    // A bare space would split a path into two names in the rule, so a b.svg is written with a
    // backslash before the space.
    auto escaped = [](const std::string& path) {
        std::string text;
        for (char c : path) {
            if (c == ' ')
                text += '\\';
            text += c;
        }
        return text;
    };
    out << escaped(output.string()) << ":";
    // Inputs become absolute with the dot segments folded, so dir/../b.svg and b.svg come out
    // alike. Each goes on its own continued line.
    for (const auto& input : inputs)
        out << " \\\n  " << escaped(std::filesystem::absolute(input).lexically_normal().string());
    out << "\n";
}

void render(const std::string& svg, const std::filesystem::path& source, const std::filesystem::path& output)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        // The text is copied before the error that owns it is freed.
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error(source.string() + ": " + message);
    }
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        g_object_unref(handle);
        throw std::runtime_error(source.string() + ": the svg element needs width and height in points");
    }
    // The viewport below takes these rounded sizes, so a width of 63.6 is laid out on 64 whole
    // pixels.
    const int pixelWidth = static_cast<int>(std::lround(width));
    const int pixelHeight = static_cast<int>(std::lround(height));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport { 0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight) };
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Neither the context nor the handle is needed after drawing, so both are released before the
    // result is checked, which covers success and failure alike.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(source.string() + ": " + message);
    }
    std::filesystem::create_directories(output.parent_path());
    // The status is a plain value, so the surface can be freed before it is tested.
    const cairo_status_t status = cairo_surface_write_to_png(surface, output.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(output.string() + ": " + cairo_status_to_string(status));
}

} // namespace

// Returns 2 for bad arguments and 1 when expanding, rendering or writing throws.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE.svg OUT.png [--depfile FILE] [NAME=VALUE ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    std::filesystem::path depfile;
    TemplateParams params;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // As the last argument, --depfile has no file name to take; it falls through to the check
        // below and is refused for lacking an equals sign.
        if (arg == "--depfile" && i + 1 < argc) {
            depfile = argv[++i];
            continue;
        }
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "svg: argument without '=': %s\n", arg.c_str());
            return 2;
        }
        // Splits at the first equals sign, so a value may contain more of them. A name given twice
        // keeps its last value.
        params[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    try {
        SvgTemplate expander;
        const std::string svg = expander.expand(source, params);
        // The order matters: expand() fills the list of files read, and the depfile is written
        // once the picture has been saved, so a failed render does not write one.
        render(svg, source, output);
        if (!depfile.empty())
            writeDepfile(depfile, output, expander.getFilesRead());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "svg: %s\n", failure.what());
        return 1;
    }
    return 0;
}
