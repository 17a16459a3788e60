// Twips, the unit of every described form position and size, and pixels.
//
// A twip is 1/1440 inch; at the 96 dpi the forms were designed for, 15 twips
// are one pixel. Conversions to pixels round to the nearest pixel.
#pragma once

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
