#pragma once

#include "core/image/Bitmap.h"

class QClipboard;
class QMimeData;

namespace tvx {

// The clipboard format that carries RPS data beside the plain picture.
inline constexpr const char* RpsClipboardFormat = "Regular Pixels Image";

// Puts the picture on the clipboard twice: as an image every program can paste, and as RPS data
// under "Regular Pixels Image". An empty picture leaves the clipboard as it is. Throws ERPSError
// "Failed to store RPS on clipboard." when the clipboard does not take it.
void PutPictureOnClipboard(QClipboard& clipboard, const Bitmap& picture);

// The picture the clipboard data holds: its RPS data when there is some, else its image. Throws
// ERPSError "Unsupported clipboard format." when it holds neither, and the RPS reader's errors
// for damaged RPS data.
Bitmap PictureFromClipboard(const QMimeData& data);

} // namespace tvx
