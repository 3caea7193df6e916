#pragma once
// XML-signing back-end on libxml2 and xmlsec (OpenSSL engine): enveloped signatures with the
// certificate's PKCS#12 data, schema validation and signature verification. Documents are
// parsed with external entities and network access off.
#include "fiscal_toolkit/security/dfe_ssl.h"

namespace vorq {

class TDFeSSLXmlSignXmlSec : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignXmlSec(TDFeSSL& ADFeSSL);
    ~TDFeSSLXmlSignXmlSec() override;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignXmlSec"); }

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces,
                       const QString& IdSignature) override;
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement,
                             const QString& SignatureNode, const QString& SelectionNamespaces) override;

    static QByteArray InserirDTD(const QByteArray& AXml, const QByteArray& DTD);

private:
    QByteArray AssinarXmlSec(const QByteArray& X, const QString& SignatureNode, const QString& SelectionNamespaces,
                             const QString& infElement);
    void CriarContextoAssinatura();
    void DestruirContextoAssinatura();
    void* FdsigCtx = nullptr;
    // The signing key read from the PKCS#12 data, kept while the data and password stay the
    // same: unpacking a PFX costs far more than the signature itself.
    void* FChave = nullptr;
    QByteArray FChaveOrigem;
};

void InicializarXmlSec(const QString& Motor);
void InicializarXmlSecSeNecessario();
void FinalizarXmlSec();
// Limits a verification context (xmlSecDSigCtx) to same-document references and the transforms
// fiscal documents use; false when xmlsec refuses the settings.
bool RestringirVerificacaoXmlSec(void* DSigCtx);

} // namespace vorq
