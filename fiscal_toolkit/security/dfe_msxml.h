#pragma once
// XML-signing back-ends on the MSXML objects: signing with the platform certificate context
// (or, for the CAPICOM variant, with the CAPICOM certificate's key container), schema
// validation through a schema cache, and signature verification with the certificate the
// signature carries.
#include "fiscal_toolkit/security/dfe_ssl.h"

namespace vorq {

namespace winapi {
class DocumentoDOM;
class AssinaturaDigital;
class ChaveXml;
} // namespace winapi

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces,
                       const QString& IdSignature) override;
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement,
                             const QString& SignatureNode, const QString& SelectionNamespaces) override;

    // Default signature path and namespace declaration for the XPath selections.
    static void AjustarParametrosAssinatura(QString& SignatureNode, QString& SelectionNamespaces);

protected:
    // Loads the document with the signature template in place and points the signature object
    // at its Signature element (MsgSemNo when there is none); the path and namespaces are
    // completed with their defaults first.
    void PrepararAssinatura(const QByteArray& ConteudoXML, const QString& docElement, const QString& SignatureNode,
                            const QString& SelectionNamespaces, const QString& IdSignature,
                            winapi::DocumentoDOM& Documento, winapi::AssinaturaDigital& Assinatura,
                            const QString& MsgSemNo) const;
    // Signs with the key (MsgSemChave when there is none) writing the certificate into KeyInfo,
    // and hands back the adjusted signed text.
    static QByteArray AssinarComChave(const winapi::DocumentoDOM& Documento,
                                      const winapi::AssinaturaDigital& Assinatura, const winapi::ChaveXml* Chave,
                                      const QString& MsgSemChave, const QString& CertificadoDER);
};

class TDFeSSLXmlSignMsXmlCapicom : public TDFeSSLXmlSignMsXml {
public:
    using TDFeSSLXmlSignMsXml::TDFeSSLXmlSignMsXml;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXmlCapicom"); }

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces,
                       const QString& IdSignature) override;
};

} // namespace vorq
