// The volume slider: the thumb's left edge is the volume setting.
//
// The track picture VolumeImage covers the whole panel and has no handlers, so a press on the
// track goes nowhere and the panel's own move rule never runs in this layout; a drag is a
// press on the thumb, whose moves and release then reach the thumb wherever the pointer goes.
#include "player/Cantoviamain.h"

namespace {

constexpr int ThumbMinLeft = 18;  // silence
constexpr int ThumbMaxLeft = 80;  // 992, the loudest value sent
constexpr int VolumePerPixel = 16;
constexpr int PanelMinLeft = 1;
constexpr int PanelGrabOffset = 10;  // the pointer holds the thumb this far from its left edge

// Places the thumb and sends the volume its left edge stands for.
void MoveThumb(TMainForm& form, int left)
{
    SetLeft(form.VolumeThumb, left);
    SetVolume(*form.mp3player, (left - ThumbMinLeft) * VolumePerPixel);
}

}  // namespace

void TMainForm::VolumePanelMouseDown()
{
    VolumeDragging = true;
}

void TMainForm::VolumePanelMouseUp()
{
    VolumeDragging = false;
}

void TMainForm::VolumeThumbMouseMove(int x)
{
    if (!VolumeDragging) return;
    // One pixel per move event towards the pointer: the thumb creeps after a quick drag.
    int left = LeftOf(VolumeThumb) + (x >= VolumeThumb->width() / 2 ? 1 : -1);
    if (left < ThumbMinLeft) left = ThumbMinLeft;
    if (left > ThumbMaxLeft) left = ThumbMaxLeft;
    MoveThumb(*this, left);
}

void TMainForm::VolumePanelMouseMove(int x)
{
    if (!VolumeDragging) return;
    int left = x - PanelGrabOffset;
    const int maxLeft = VolumePanel->width() - VolumeThumb->width();
    if (left < PanelMinLeft) left = PanelMinLeft;
    if (left > maxLeft) left = maxLeft;
    MoveThumb(*this, left);
}
