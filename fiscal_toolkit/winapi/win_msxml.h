#pragma once
// Stand-in of the MSXML objects the signing back-ends call: a DOM document with its parse
// error, XPath selection and schema validation, a schema cache, and the XML digital signature
// object with its keys. Built on libxml2 and xmlsec; documents never reach the network nor
// expand external entities.
#include "fiscal_toolkit/winapi/win_crypt.h"

#include <QString>
#include <memory>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

namespace vorq::winapi {

struct ErroAnalise {
    long codigo = 0; // 0: no error
    long linha = 0;
    long posicao = 0;
    QString motivo;
};

class CacheSchemas {
public:
    CacheSchemas() = default;
    ~CacheSchemas();
    CacheSchemas(const CacheSchemas&) = delete;
    CacheSchemas& operator=(const CacheSchemas&) = delete;
    // Reads the schema file for the namespace; false with the reason when it cannot be used.
    bool Adicionar(const QString& ns, const QString& arquivo, QString& motivo);

private:
    friend class DocumentoDOM;
    void* FSchema = nullptr;
    QString FNamespace;
};

class DocumentoDOM {
public:
    DocumentoDOM() = default;
    ~DocumentoDOM();
    DocumentoDOM(const DocumentoDOM&) = delete;
    DocumentoDOM& operator=(const DocumentoDOM&) = delete;

    bool async = false;
    bool validateOnParse = false; // no DTD validation here: schemas validate through Validar
    bool preserveWhiteSpace = false;
    bool resolveExternals = false; // external resources are never read, whatever this says

    bool CarregarXML(const QString& texto);
    const ErroAnalise& ErroParse() const { return FErro; }
    // "SelectionNamespaces": blank-separated xmlns:prefix="uri" declarations for XPath.
    void DefinirPropriedade(const QString& nome, const QString& valor);
    // First node the XPath expression selects from the context (the document when null).
    xmlNode* SelecionarNo(const QString& xpath, xmlNode* contexto = nullptr) const;
    QString Xml() const;
    void DefinirSchemas(const CacheSchemas* schemas) { FSchemas = schemas; }
    ErroAnalise Validar() const;
    xmlDoc* Documento() const { return FDoc; }

private:
    xmlDoc* FDoc = nullptr;
    bool FTinhaDeclaracao = false;
    QString FSelectionNamespaces;
    const CacheSchemas* FSchemas = nullptr;
    ErroAnalise FErro;
};

// A signing or verifying key of the signature object.
class ChaveXml {
public:
    ~ChaveXml();
    ChaveXml(const ChaveXml&) = delete;
    ChaveXml& operator=(const ChaveXml&) = delete;

private:
    friend class AssinaturaDigital;
    explicit ChaveXml(void* chave) : FChave(chave) {}
    void* FChave;
};

class AssinaturaDigital {
public:
    enum Opcao : unsigned { kEscreverCertificados = 1 };

    void DefinirAssinatura(xmlNode* no) { FNo = no; }
    xmlNode* Assinatura() const { return FNo; }
    // Keys from a certificate context, from a provider's key container, or the public key of
    // an X509Certificate element. Null when no key can be made.
    std::unique_ptr<ChaveXml> CriarChaveDeContexto(const ContextoCertificado& ctx) const;
    std::unique_ptr<ChaveXml> CriarChaveDoCSP(int tipoProvedor, const QString& provedor,
                                              const QString& conteiner) const;
    std::unique_ptr<ChaveXml> CriarChaveDoNo(xmlNode* certificado) const;
    // Fills digest and signature value (and the certificate, with kEscreverCertificados);
    // answers the key used, null when signing failed.
    std::unique_ptr<ChaveXml> Assinar(const ChaveXml& chave, unsigned opcoes) const;
    // Answers the key when the signature holds, null when it does not.
    std::unique_ptr<ChaveXml> Verificar(const ChaveXml& chave) const;

private:
    xmlNode* FNo = nullptr;
};

} // namespace vorq::winapi
