/*
 * Keeps three hand-written tables: files with the picture size each must have, scene files with
 * the nodes and frame events they must hold, and the music loops. Each table sits behind an inline
 * function that returns a const reference to its own local static vector, so the translation units
 * that include this header share one copy, built on the first call. Nothing is opened or checked
 * here; a row takes effect when a caller compares it with the real file. The tables overlap: the
 * scene files and the music loops also have rows in the first table, so a renamed file must be
 * changed in both places.
 */
#pragma once

#include <vector>

// The files the game asks for by name. Rooms add their own rows here; pictures give their size in pixels
// (design points), other files 0 x 0.
struct RequiredAsset {
    // Path with forward slashes, subfolders and extension included. It points at a string literal,
    // so it stays valid for the whole run and nobody frees it; a name built at run time would need
    // storage that lives as long as the table.
    const char* name;
    // Zero unless the row gives it, which lets a row hold a name alone: { "bg_start.csb" } stays 0
    // x 0, while { "Default.png", 640, 960 } sets both sizes. Fields are filled by position, so
    // width comes before height; a brow picture of 300, 70 is a wide, low strip.
    int width = 0;
    // Give both sizes for a picture: a row with the width alone still compiles and leaves the
    // height at 0.
    int height = 0;
};

// The rows keep the order in which they are written, grouped by the place that uses them. Nothing
// here rejects a name listed twice, so look for an existing row before adding one. Take the result
// by reference; assigning it to a plain vector copies the whole table.
inline const std::vector<RequiredAsset>& requiredAssets()
{
    // Numbered pictures are written out one by one, not generated. Eyes, hair, earrings and
    // necklaces each have eight worn pictures and eight list pictures, so a ninth item needs two
    // new rows. The worn pictures of one kind share a size, as all hair is 640 x 860, and the list
    // pictures are 150 x 150, the icon width that ListArtTest.cpp also uses. That test builds the
    // hair, earring and necklace list names from patterns with the numbers 1 to 8, so a renamed or
    // added list picture must be followed there too.
    static const std::vector<RequiredAsset> table = {
        // Logo, start screen and loading.
        { "Default.png", 640, 960 },
        { "bg_start.csb" },
        { "start.csb" },
        { "brivane/start/button_start.png", 260, 110 },
        { "loading.png", 768, 1024 },
        // Menu.
        { "brivane/anniu/anniu1.png", 100, 80 },
        { "brivane/anniu/anniu2.png", 100, 80 },
        { "brivane/anniu/anniu3.png", 90, 90 },
        { "brivane/anniu/anniu4.png", 90, 90 },
        { "brivane/anniu/anniu5.png", 90, 90 },
        { "brivane/anniu/anniu6.png", 90, 90 },
        { "brivane/anniu/anniu7.png", 90, 90 },
        { "brivane/anniu/anniu8.png", 90, 90 },
        { "brivane/anniu/anniu9.png", 90, 90 },
        { "brivane/anniu/anniu10.png", 90, 90 },
        // Shared pictures of the rooms and lists.
        { "dotBlue.png", 24, 24 },
        { "touming.png", 8, 8 },
        { "brivane/_huangguan1.png", 150, 150 },
        { "2ban_dressup.png", 170, 60 },
        // Photo layer.
        { "print_bg.png", 768, 1024 },
        { "print_white.png", 1, 1 },
        { "print_close.png", 84, 84 },
        { "print_email.png", 110, 110 },
        { "print_photos.png", 110, 110 },
        // Backdrops.
        { "bg_makeup.csb" },
        { "bg_mask.csb" },
        { "bg_dressup.csb" },
        // Spa room: the girl and the tool bar, the mask layer and its masks, the pictures the tools switch to.
        { "mask.csb" },
        { "mask_ui.csb" },
        { "brivane/mask/mianmo_kongbai.png", 400, 470 },
        { "brivane/mask/mask1.png", 400, 470 },
        { "brivane/mask/mask2.png", 400, 470 },
        { "brivane/mask/mask3.png", 400, 470 },
        { "brivane/mask/page1/_shower1_mask.png", 150, 170 },
        { "brivane/mask/global/_lemon3_mask.png", 130, 130 },
        { "brivane/mask/global/g_pouch4_mask.png", 120, 56 },
        { "brivane/mask/global/g_pouch_4_mask.png", 120, 56 },
        { "brivane/mask/page3/browclipper3_mask.png", 160, 60 },
        { "brivane/mask/page3/browclipper_3_mask.png", 160, 60 },
        // Makeup room: the girl and the two tool files; each face layer's blank and colours share one size.
        { "makeup.csb" },
        { "makeup_ui.csb" },
        { "makeup_ui2.csb" },
        { "brivane/makeup/face_kongbai_makeup.png", 400, 470 },
        { "brivane/makeup/browbrush/brow/brow_kongbai.png", 300, 70 },
        { "brivane/makeup/browbrush/brow/brow1.png", 300, 70 },
        { "brivane/makeup/browbrush/brow/brow2.png", 300, 70 },
        { "brivane/makeup/browbrush/brow/brow3.png", 300, 70 },
        { "brivane/makeup/eyebrow/brow_pencil_kongbai.png", 300, 70 },
        { "brivane/makeup/eyebrow/brow_pencil1.png", 300, 70 },
        { "brivane/makeup/eyebrow/brow_pencil2.png", 300, 70 },
        { "brivane/makeup/eyebrow/brow_pencil3.png", 300, 70 },
        { "brivane/makeup/shadow/eye_shadow_kongbai.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow1.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow2.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow3.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow4.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow5.png", 300, 110 },
        { "brivane/makeup/shadow/eye_shadow6.png", 300, 110 },
        { "brivane/makeup/eyeliner/eyeliner_kongbai.png", 300, 80 },
        { "brivane/makeup/eyeliner/eyeliner1.png", 300, 80 },
        { "brivane/makeup/eyeliner/eyeliner2.png", 300, 80 },
        { "brivane/makeup/eyeliner/eyeliner3.png", 300, 80 },
        { "brivane/makeup/blush_brush/blush_kongbai.png", 340, 110 },
        { "brivane/makeup/blush_brush/blush1.png", 340, 110 },
        { "brivane/makeup/blush_brush/blush2.png", 340, 110 },
        { "brivane/makeup/blush_brush/blush3.png", 340, 110 },
        { "brivane/makeup/mouth_makeup.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth1.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth2.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth3.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth4.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth5.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth6.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth7.png", 140, 60 },
        { "brivane/makeup/lipstick/mouth8.png", 140, 60 },
        // Makeup room items, worn and in the lists (the start screen preloads them too).
        { "brivane/makeup/eye/eye1.png", 300, 110 },
        { "brivane/makeup/eye/eye2.png", 300, 110 },
        { "brivane/makeup/eye/eye3.png", 300, 110 },
        { "brivane/makeup/eye/eye4.png", 300, 110 },
        { "brivane/makeup/eye/eye5.png", 300, 110 },
        { "brivane/makeup/eye/eye6.png", 300, 110 },
        { "brivane/makeup/eye/eye7.png", 300, 110 },
        { "brivane/makeup/eye/eye8.png", 300, 110 },
        { "brivane/makeup/eye/eyebox/eye_box1.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box2.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box3.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box4.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box5.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box6.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box7.png", 150, 150 },
        { "brivane/makeup/eye/eyebox/eye_box8.png", 150, 150 },
        { "brivane/makeup/hair/hair1_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair2_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair3_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair4_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair5_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair6_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair7_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hair8_makeup.png", 640, 860 },
        { "brivane/makeup/hair/hairbutton/_hair1.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair2.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair3.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair4.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair5.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair6.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair7.png", 150, 150 },
        { "brivane/makeup/hair/hairbutton/_hair8.png", 150, 150 },
        { "brivane/makeup/earring/earring1_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring2_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring3_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring4_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring5_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring6_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring7_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earring8_makeup.png", 500, 120 },
        { "brivane/makeup/earring/earringbutton/_earring1.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring2.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring3.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring4.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring5.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring6.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring7.png", 150, 150 },
        { "brivane/makeup/earring/earringbutton/_earring8.png", 150, 150 },
        { "brivane/makeup/necklace/necklace1_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace2_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace3_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace4_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace5_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace6_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace7_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklace8_makeup.png", 240, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace1.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace2.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace3.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace4.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace5.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace6.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace7.png", 150, 150 },
        { "brivane/makeup/necklace/necklacebutton/_necklace8.png", 150, 150 },
        // Particles.
        { "cloth_stars.plist" },
        { "shachong_android.plist" },
        { "penshui_android.plist" },
        { "zhenglianqi_android.plist" },
        { "fenshua_android.plist" },
        { "fendi_android.plist" },
        { "eyebrow_android.plist" },
        // Music and effects.
        { "start.mp3" },
        { "game.mp3" },
        { "show.mp3" },
        { "buttonup.mp3" },
        { "buttonclothes.mp3" },
        { "liftbutton.mp3" },
        { "jump.mp3" },
        { "takephotos.mp3" },
        { "jianzi.mp3" },
        { "tiedongxi.mp3" },
        { "mianmo.mp3" },
        { "penshui.mp3" },
        { "fenpu.wav" },
    };
    // The vector is static and const, so the reference stays valid after the return and callers
    // cannot change the rows.
    return table;
}

// Nodes the game looks up by name as direct children of a scene file's root, and the frame events its
// timeline must hold (with the last frame it must reach, or 0 when it needs no timeline).
struct RequiredScene {
    // Scene file name, spelled as in its row of requiredAssets(). Like the names below it points
    // at a string literal, so the row owns no text.
    const char* file;
    // Only direct children count: moving a node into a group inside the scene breaks the lookup
    // even though the node still exists. The list may have any length, from one name for
    // makeup_ui2.csb to thirteen for mask.csb.
    std::vector<const char*> rootChildren;
    // Empty for a scene from which no frame event is needed. It stands before lastFrame, so a row
    // that sets a last frame must write this list too, even as {}.
    std::vector<const char*> events;
    // Left at 0 by the rows that omit it. The start.csb row sets 55, so its timeline has to reach
    // frame 55 as well as hold its three events.
    int lastFrame = 0;
};

// Built once on the first call, a step that C++ guards against several threads arriving together.
// Later calls only hand back the same table.
inline const std::vector<RequiredScene>& requiredScenes()
{
    // Each row reads file, root children, events, last frame. Names must match letter for letter:
    // pouch4_mask and pouch_4_mask are two different nodes of mask.csb, not one entry typed twice.
    // The two tool files mask_ui.csb and makeup_ui.csb both list page and zhuomian_mask, but each
    // row stands for its own file, so renaming a node in one scene changes one row only.
    static const std::vector<RequiredScene> table = {
        { "start.csb", { "biaoti_start", "biyan_girl1_start", "biyan_girl2_start", "biyan_girl3_start" },
            { "upgirl_e", "leftgirl_e", "rightgirl_e" }, 55 },
        { "mask.csb",
            { "mianmo_kongbai", "lemon1_mask", "lemon2_mask", "yanjing1_touming", "yanjing2_touming", "pouch4_mask",
                "pouch_4_mask", "pouch_mask", "acne", "freckles_mask", "biyan_mask", "brow1_mask", "brow2_mask" },
            {} },
        { "mask_ui.csb", { "page", "zhuomian_mask" }, {} },
        { "makeup.csb", { "face_kongbai_makeup", "hair_makeup", "earring_makeup", "necklace_makeup" }, {} },
        { "makeup_ui.csb", { "page", "zhuomian_mask" }, {} },
        { "makeup_ui2.csb", { "quyu_zhuomian2_makeup" }, {} },
    };
    // Refers to the one shared table; the inner lists live as long as it does, so pointers and
    // references into a row also stay valid.
    return table;
}

// Music loops, which must be long enough not to tire and short enough to stay small.
inline const std::vector<const char*>& musicFiles()
{
    // Only the names are kept here; the limits on length and size are not part of the table. A new
    // loop needs a row in requiredAssets() as well, where these three stand among the other
    // sounds.
    static const std::vector<const char*> table = { "start.mp3", "game.mp3", "show.mp3" };
    // Returns the shared vector itself, not a copy.
    return table;
}
