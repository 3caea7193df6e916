#pragma once
// CNAB files as bytes: remittance files are written in Windows-1252 with CR LF after every line
// (the last included); return files are outside input, read with a size bound, in UTF-8 when they
// are valid UTF-8 and in Windows-1252 otherwise, split at CR LF, LF or CR.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

namespace zel::cnab {

// Return files larger than this are refused before they are decoded.
inline constexpr qsizetype TamanhoMaximoRetorno = 64 * 1024 * 1024;

// The file's bytes: each item split at its line breaks (a CNAB 240 writer returns a batch's
// records as one item), every line checked to be exactly tamanhoLinha characters long (the first
// one tamanhoPrimeiraLinha when given, for a layout whose header is shorter), encoded in
// Windows-1252 with CR LF after each line. Raises ErroCnab naming the first line of the wrong
// length.
QByteArray CodificarRemessa(const QStringList& itens, int tamanhoLinha, int tamanhoPrimeiraLinha = 0);

// The lines of a return file. A trailing end-of-file mark (Ctrl-Z) and the empty text after the
// last line break are dropped. Raises ErroCnab for a file above TamanhoMaximoRetorno or a byte
// that Windows-1252 does not define, naming the line.
QStringList LinhasRetorno(const QByteArray& dados);

// Plain ASCII bytes of a return file cut into lines as LinhasRetorno cuts them, each line
// converted on its own and appended to linhas, for a file read a piece at a time: unless `fim`
// says the piece ends the file, the text after its last line break (and a CR that ends it, as an
// LF may follow in the next piece) is left for the next piece. The number of bytes used. At the
// end of the file its Ctrl-Z marks are dropped first.
qsizetype CortarLinhasAscii(QByteArrayView pedaco, bool fim, QStringList& linhas);

// A file name from outside data reduced to letters, digits, ".", "-" and "_", without leading
// dots, so that it stays inside its folder; empty when nothing is left.
QString NomeArquivoSeguro(const QString& nome);

// Whether a folder already holds an entry of that name (zel::sys::nameTaken).
bool NomeOcupado(const QString& caminho);

// The default remittance name of a day in a folder: "cb" + ddmm + the first two-digit counter
// (01 to 99) whose name is free (zel::sys::nameTaken) + ".rem". Raises ErroCnab when all 99 are taken.
QString NomeRemessaPadrao(const QString& pasta, const QDate& dia);

// Creates the file with the bytes. It is always a new file: an entry of that name of any kind (a
// file, a folder, a symbolic link, dangling or not) refuses it, and nothing is ever written
// through one. The bytes go to a temporary file of the same folder first, which is published under
// the name only whole, so a failure never leaves half a remittance behind. Raises ErroCnab when the
// file cannot be created.
void GravarArquivoNovo(const QString& caminho, const QByteArray& dados);

} // namespace zel::cnab
