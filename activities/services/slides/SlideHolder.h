#pragma once
// SlideHolder: which grow slide a pane has open. The pane hands its holder to the slide it opens;
// the slide enters itself while it is being built and leaves when it is deleted, so the pane can
// ask whether its slide is still up (its input waits while it is) without keeping a pointer that
// outlives the slide. A newer slide entering lets the older one go; a holder that goes before its
// slide (a pane's members go before its layers) leaves the slide holding nothing.

class GrossSlide;

class SlideHolder {
public:
    SlideHolder() = default;
    ~SlideHolder() { Release(); }
    SlideHolder(const SlideHolder &) = delete;
    SlideHolder &operator=(const SlideHolder &) = delete;

    // The slide now open; none when no slide is open.
    GrossSlide *Get() const { return slide_; }
    bool IsOpen() const { return slide_ != nullptr; }

private:
    friend class GrossSlide;

    // `link` is where the slide keeps its holder, cleared when the holder lets the slide go.
    void Enter(GrossSlide *slide, SlideHolder **link) {
        Release();
        slide_ = slide;
        link_ = link;
    }
    void Leave(const GrossSlide *slide) {
        if (slide_ == slide) {
            slide_ = nullptr;
            link_ = nullptr;
        }
    }
    void Release() {
        if (link_ != nullptr) {
            *link_ = nullptr;
        }
        slide_ = nullptr;
        link_ = nullptr;
    }

    GrossSlide *slide_ = nullptr;
    SlideHolder **link_ = nullptr;
};
