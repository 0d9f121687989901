#pragma once

#include "engine/render/DrawOp.h"

#include <cstdint>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

/// Resampled pictures (turned, scaled, tinted by a tinted copy) kept from frame to frame, so a picture whose
/// transform and texture stayed put is drawn by a plain blit of what it looked like. A kept picture holds the samples
/// alone: the step's opacity and additive tint are put on as it is drawn, so a fading picture is kept too. A picture
/// is kept once its step has been seen in two passes running, and dropped after a pass that did not show it.
class PictureCache {
public:
    /// At most `pixelBudget` pixels are kept in all. A pass makes new pictures of at most `freshPixelsPerPass`
    /// pixels (or one, however big), since making one resamples all of it: a screenful of pictures that turned
    /// steady together is kept over a few frames instead of stalling one.
    PictureCache(int64_t pixelBudget, int64_t freshPixelsPerPass);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// Counts a resampled step as shown in this pass.
    void note(const DrawOp& op);
    /// The kept picture of the step: `op.reach` in size, pixel (0, 0) at reach's top-left. When `fresh` comes back
    /// true the picture is transparent and the caller must put the step's samples into it first. Null when the step is
    /// not steady yet or does not fit the budget; it is then drawn directly.
    pixman_image_t* find(const DrawOp& op, bool& fresh);
    /// Ends a pass: drops the pictures it did not show.
    void endPass();
    /// A picture of the step kept by any live cache (drawn already), or null; changes nothing. So a render
    /// texture capturing what a window shows draws the window's kept pictures instead of resampling them anew.
    static pixman_image_t* findKeptAnywhere(const DrawOp& op);

    std::size_t getPictureCount() const;
    int64_t getPixelCount() const { return pixels_; }

private:
    struct Entry {
        uint64_t hash = 0;
        DrawOp op;
        uint64_t lastPass = 0;
        unsigned passesRunning = 0;
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
    };

    const Entry* lookup(const DrawOp& op, uint64_t hash) const;
    Entry* lookup(const DrawOp& op, uint64_t hash)
    {
        return const_cast<Entry*>(static_cast<const PictureCache*>(this)->lookup(op, hash));
    }
    void index(std::size_t entry);
    void reindex(std::size_t slotCount);
    void dropPicture(Entry& entry);

    int64_t budget_;
    int64_t freshBudget_;
    int64_t pixels_ = 0;
    int64_t freshPixels_ = 0;
    uint64_t pass_ = 1;
    std::vector<Entry> entries_;
    /// Places in entries_ by hash, open addressing (-1 for none), at most half full: particles bring a hundred new
    /// steps every pass, so a lookup must not walk the new ones.
    std::vector<int32_t> slots_;
};

} // namespace engine
