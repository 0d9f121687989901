// Lays every picture of the runtime folder out on one sheet, each with its file name and size under it.
// Usage: glimmerade_contact_sheet ROOT LIST OUT.png   (LIST: one picture name per line, relative to ROOT)

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 220;
constexpr int kThumb = 190;
constexpr int kLabelLines = 3;
constexpr double kFontSize = 11;
// Comes to 243 pixels. The label baselines lie 210, 223 and 236 below the cell's top, so three
// lines fit.
constexpr int kCellHeight = kThumb + 14 + kLabelLines * 13;

// Breaks a long name after its slashes so that every line fits the cell.
std::vector<std::string> labelLines(cairo_t* cr, const std::string& name)
{
    // Fills lines greedily with parts that keep their trailing slash, so a/b.png may break into a/
    // and b.png. Widths are measured with the context's current font, so the caller must select
    // font and size first.
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (pos < name.size()) {
        size_t next = name.find('/', pos);
        std::string part = name.substr(pos, next == std::string::npos ? std::string::npos : next - pos + 1);
        pos = next == std::string::npos ? name.size() : next + 1;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, (line + part).c_str(), &extents);
        // The check for an empty line lets a part that is too wide by itself take its own line
        // instead of putting a blank one before it.
        if (!line.empty() && extents.x_advance > kCellWidth - 8) {
            lines.push_back(line);
            line.clear();
        }
        line += part;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void drawChecker(cairo_t* cr, double x, double y, double w, double h)
{
    // The clip cuts the 8-pixel squares that stick out past the right and bottom edges; the
    // restore at the end lifts it again for later drawing. The pattern shows through wherever a
    // picture is transparent.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int row = 0; row * 8 < h; ++row) {
        for (int col = 0; col * 8 < w; ++col) {
            const double shade = (row + col) % 2 ? 0.62 : 0.74;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + col * 8, y + row * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ROOT LIST OUT.png\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    std::ifstream list(argv[2]);
    std::vector<std::string> names;
    for (std::string name; std::getline(list, name);)
        if (!name.empty())
            names.push_back(name);
    // Makes the sheet's order independent of the order in the list.
    std::sort(names.begin(), names.end());

    // Rounds up, so 17 names need 3 rows. At least one row is kept so that an empty list still
    // gives a sheet with a height.
    const int rows = std::max<int>(1, (static_cast<int>(names.size()) + kColumns - 1) / kColumns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, rows * kCellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);

    int failures = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const double cellX = (i % kColumns) * kCellWidth, cellY = (i / kColumns) * kCellHeight;
        // On failure cairo returns a surface in an error state rather than null, so the status
        // tells the cases apart and the destroy below suits both.
        cairo_surface_t* picture = cairo_image_surface_create_from_png((root + "/" + names[i]).c_str());
        std::string label = names[i];
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
            // Shrinks large pictures but never enlarges small ones. A 380x100 picture gets scale
            // 0.5 and is drawn at 190x50, 15 pixels from the cell's left and 76 from its top.
            const double scale = std::min(1.0, double(kThumb) / std::max(w, h));
            const double drawX = cellX + (kCellWidth - w * scale) / 2, drawY = cellY + 6 + (kThumb - h * scale) / 2;
            drawChecker(cr, drawX, drawY, w * scale, h * scale);
            cairo_save(cr);
            // Moving before scaling keeps the offset in sheet pixels; the other way round it would
            // shrink with the picture.
            cairo_translate(cr, drawX, drawY);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            label += "  " + std::to_string(w) + "x" + std::to_string(h);
        } else {
            // An unreadable picture keeps its cell and label and the sheet is still written, but
            // the exit code becomes 1.
            ++failures;
            label += "  (unreadable)";
        }
        cairo_surface_destroy(picture);
        // Must be set for each cell, because drawing a picture and its checker leaves another
        // colour behind.
        cairo_set_source_rgb(cr, 0.2, 0.15, 0.25);
        double textY = cellY + kThumb + 20;
        for (const std::string& line : labelLines(cr, label)) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr, line.c_str(), &extents);
            cairo_move_to(cr, cellX + (kCellWidth - extents.x_advance) / 2, textY);
            cairo_show_text(cr, line.c_str());
            textY += 13;
        }
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, argv[3]);
    cairo_surface_destroy(sheet);
    // Fonts are cached for the process; let them go so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Comes after the context, the sheet and cairo's cached fonts are gone, since those may still
    // hold fontconfig objects.
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    if (failures)
        std::fprintf(stderr, "contact sheet: %d pictures could not be read\n", failures);
    return failures ? 1 : 0;
}
