#pragma once

#include <juce_graphics/juce_graphics.h>

// The Windows installer's own pictures, drawn from the window's palette: the side picture of its
// welcome and finish pages, and the icon of the setup program, the uninstaller and the uninstall
// entry. Written in the formats NSIS takes, the same bytes on every run and every machine: they
// hold no text, whose typeface would be whichever the machine has.
namespace velmora::render
{

// 164 x 314, the size of NSIS's side picture.
juce::Image drawWizardPicture();

// A square of `size` pixels.
juce::Image drawIcon(int size);

// A 24-bit Windows bitmap (BMP) of the image.
juce::MemoryBlock bmpOf(const juce::Image& image);

// A Windows icon (ICO) holding each image as a 32-bit bitmap with its alpha.
juce::MemoryBlock icoOf(const std::vector<juce::Image>& images);

} // namespace velmora::render
