#pragma once
// Qt's own pictures for the style, read as the PNG files they are. Qt reads
// them itself with format guessing, which loads every image plugin of the
// system at start to ask it, and looks the clear button's picture up in the
// icon theme first.

class QImage;
class QLineEdit;
class QString;

// Reads a picture file as the PNG it is, without asking the image plugins.
QImage ReadPng(const QString& path);

// Puts the pictures that the application's style draws from files into Qt's
// pixmap cache, where the style finds them. Only the Fusion style's group
// box frame is drawn from a file.
void PreloadStylePictures();

// Gives the field its clear button. Where the desktop names no icon theme of
// its own (a bare X session, Windows), Qt's lookup could only end at Qt's own
// picture, and that picture is taken at once: the lookup reads the whole
// index of the fallback theme first. A named theme is asked as Qt asks it.
void EnableClearButton(QLineEdit* field);
