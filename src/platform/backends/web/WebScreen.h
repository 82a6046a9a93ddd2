#pragma once
// The phone's screen as the page sees it: on the first touch of a phone (a coarse pointer and
// a small screen, not a desktop browser) the page asks for the whole screen and, once it has
// it, for portrait, taking a refusal quietly (an installed app already has both). A touch
// screen held sideways, where the view would be too narrow to play, shows the page's
// "turn upright" card (the element with id `upright`, if the page has one) until it turns back.
namespace engine {

class WebScreen {
 public:
  // Views narrower than this (CSS pixels) on a sideways touch screen are not played.
  static constexpr float kNarrowestView = 300.0F;

  // Listens for the first touch.
  void Install();
  // Whether the page's view in a page of that size (CSS pixels) calls for the card.
  [[nodiscard]] bool TooNarrow(float pageWidth, float pageHeight, float viewWidth) const;
  // Shows or hides the card.
  void ShowUpright(bool on);
  [[nodiscard]] bool uprightShown() const { return upright_; }

 private:
  bool touch_ = false;
  bool upright_ = false;
};

}  // namespace engine
