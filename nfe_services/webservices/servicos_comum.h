#pragma once
// Small helpers shared by the service units (internal to the web-service folder).
#include <QDateTime>
#include <QString>

namespace vorq::ws {

inline const QString CRLF = QStringLiteral("\r\n");

// Date as the service logs write it; empty for no date.
QString DataLog(const QDateTime& d);
// Environment code "1"/"2" as the logs write it.
QString AmbienteLog(int tpAmbEnum);
// Text encoded once as UTF-8, the form every saved document takes.
QByteArray ParaBytesUTF8(const QString& Texto);
// gzip (RFC 1952) of the bytes, then Base64.
QString GzipBase64(const QByteArray& Dados);
// Content of the first element of that name (without its tags), case-sensitive; empty when absent.
QString ConteudoElemento(const QString& XML, const QString& Tag, int Ocorrencia = 1);
// The i-th (1-based) whole element "<Tag ...>...</Tag>", empty when absent.
QString ElementoCompleto(const QString& XML, const QString& Tag, int Ocorrencia = 1);
QByteArray ElementoCompleto(const QByteArray& XML, const QString& Tag, int Ocorrencia = 1);
// The nfeProc document (declaration, signed NFe element, protocol) made straight from the signed
// bytes, as TProcNFe writes it without indentation; empty when the note is not in plain UTF-8
// or has no NFe element, for TProcNFe to handle.
QByteArray NfeProcDireto(const QByteArray& Assinado, const QString& XMLprotNFe, const QString& Versao);
// A file name made from outside data, kept to plain characters.
QString NomeSeguro(const QString& Nome);
// printf-style "%s" substitution in order. The services' log texts open with "Versão Layout: " and
// the version the request went in (the service's FPVersaoServico): the answer's own version
// attribute may be another (an authority answering a 3.10 request in 4.00).
QString FormatarLog(const QString& Modelo, const QStringList& Valores);

} // namespace vorq::ws
