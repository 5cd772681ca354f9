#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tolvanex::base64 {

// Strict, canonical Base64 (RFC 4648, standard alphabet) as our data files use it: "=" padding to a
// multiple of four characters is required, "=" may only be the last one or two characters, nothing outside
// the alphabet is allowed (no white space, no line breaks), and the unused bits of the last character must
// be zero, so every byte string has exactly one accepted text.
//
// Returns false and a message fit to show on a malformed text; `out` is then left unspecified. The
// message names the offset of the fault, never the text itself (it may hold a key).
bool decode(QByteArrayView text, QByteArray& out, QString& error);

// The number of bytes a text decodes to, judged from its length and its padding alone; -1 when the
// length is not a multiple of four.
qsizetype decodedSize(QByteArrayView text);

// The same decoding into `out`, which has room for decodedSize(text) bytes.
bool decodeInto(QByteArrayView text, char* out, QString& error);

// Large texts in stretches (several threads each take some): the quanta of text[begin, end) that are
// not the text's last one (begin and end multiples of four, end at most text.size() - 4) into out
// (3 bytes per quantum), and then the last quantum on its own. Together they give decodeInto's bytes
// and the same message for the first fault; a stretch's message is the one for its first fault.
bool decodeStretch(QByteArrayView text, qsizetype begin, qsizetype end, char* out, QString& error);
bool decodeLastQuantum(QByteArrayView text, char* out, QString& error);

} // namespace tolvanex::base64
