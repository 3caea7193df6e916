#pragma once
// Routines shared by the document writers and the signing layer: the access key in print
// form, foreign-trade number checks, the signature template and the Id to be referenced.
#include <QByteArray>
#include <QString>

namespace vorq {

QString AgruparChaveAcesso(const QString& Chave);
bool XmlPossuiAssinatura(const QString& XML);
bool XmlPossuiAssinatura(const QByteArray& XML);
inline bool XmlPossuiAssinatura(const char* XML) { return XmlPossuiAssinatura(QByteArray(XML)); }
// One-line empty XML-Signature template (C14N 1.0, RSA-SHA1, SHA-1 digest, enveloped).
QString MontarAssinaturaXML(const QString& URI, bool ComX509Data, const QString& IdSignature = QString());
// Value of the first Id attribute (searched from the sixth character); empty when there is none.
QString ObterURIAssinatura(const QByteArray& XML);

bool ValidarNumeroDSI(const QString& Valor);
bool ValidarNumeroDI(const QString& Valor);
bool ValidarRegistroExportacao(const QString& Valor);
bool ValidarAtoDrawback(const QString& Valor);
bool ValidarRECOPI(const QString& Valor);
bool ValidarNVE(const QString& Valor);

} // namespace vorq
