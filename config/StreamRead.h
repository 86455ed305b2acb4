#pragma once
// Reading a stream whole or up to a limit: a pipe or a terminal delivers in
// pieces, so one read is never taken for all there is.

#include <QByteArray>
#include <QString>

class QFileDevice;

// Reads from the open file or stream until maxBytes have come or it ends. On a read
// error data is emptied and error holds the system's reason.
bool ReadUpTo(QFileDevice& device, qint64 maxBytes, QByteArray& data, QString& error);

// The same from standard input, whatever it is: a pipe given on purpose.
bool ReadStandardInput(qint64 maxBytes, QByteArray& data, QString& error);
