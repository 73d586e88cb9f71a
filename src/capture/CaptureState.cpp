#include "capture/CaptureState.h"

#include "core/image/ScaleImage.h"

namespace tvx {

CaptureTarget CaptureState::target() const { return CaptureTarget::From(CaptureType, Settings); }

ShutterAction DecideShutter(const CaptureState& state, ShutterSender sender, bool optionsVisible) {
    if (optionsVisible) return ShutterAction::Nothing;
    if (state.Busy && sender == ShutterSender::TrayIcon) return ShutterAction::PopupTrayMenu;
    if (state.VideoMode && state.Busy) return ShutterAction::StopRecording;
    if (state.VideoMode)
        return state.Encoding ? ShutterAction::WaitForEncoding : ShutterAction::StartRecording;
    if (!state.Busy) return ShutterAction::StartPhoto;
    return ShutterAction::Nothing;
}

std::int64_t ScaledArea(std::int64_t width, std::int64_t height, const TFraction& scale) {
    return roundHalfEven(width * height, scale.Num * scale.Num, scale.Den * scale.Den);
}

} // namespace tvx
