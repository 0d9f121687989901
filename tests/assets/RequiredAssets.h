#pragma once

#include <vector>

// The files the game asks for by name. Rooms add their own rows here; pictures give their size in pixels
// (design points), other files 0 x 0.
struct RequiredAsset {
    const char* name;
    int width = 0;
    int height = 0;
};

inline const std::vector<RequiredAsset>& requiredAssets()
{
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
    return table;
}

// Nodes the game looks up by name as direct children of a scene file's root, and the frame events its
// timeline must hold (with the last frame it must reach, or 0 when it needs no timeline).
struct RequiredScene {
    const char* file;
    std::vector<const char*> rootChildren;
    std::vector<const char*> events;
    int lastFrame = 0;
};

inline const std::vector<RequiredScene>& requiredScenes()
{
    static const std::vector<RequiredScene> table = {
        { "start.csb", { "biaoti_start", "biyan_girl1_start", "biyan_girl2_start", "biyan_girl3_start" },
            { "upgirl_e", "leftgirl_e", "rightgirl_e" }, 55 },
        { "mask.csb",
            { "mianmo_kongbai", "lemon1_mask", "lemon2_mask", "yanjing1_touming", "yanjing2_touming", "pouch4_mask",
                "pouch_4_mask", "pouch_mask", "acne", "freckles_mask", "biyan_mask", "brow1_mask", "brow2_mask" },
            {} },
        { "mask_ui.csb", { "page", "zhuomian_mask" }, {} },
    };
    return table;
}

// Music loops, which must be long enough not to tire and short enough to stay small.
inline const std::vector<const char*>& musicFiles()
{
    static const std::vector<const char*> table = { "start.mp3", "game.mp3", "show.mp3" };
    return table;
}
