#pragma once
// Small helpers shared by the NF-e service classes.
#include "nfe_model/nfe_signature.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vorq {

inline const QString NAMESPACE_NFE_SERVICOS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
inline const QString CRLF_NFE = QStringLiteral("\r\n");
inline const QString DECLARACAO_UTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
inline const QByteArray DECLARACAO_UTF8_BYTES = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// An owning, ordered list whose items keep their address while more are added.
template <class T>
class TColecao {
public:
    TColecao() = default;
    // Copying (Assign) gives an independent deep copy of the items, in order.
    TColecao(const TColecao& o) { Assign(o); }
    TColecao& operator=(const TColecao& o)
    {
        if (this != &o)
            Assign(o);
        return *this;
    }
    TColecao(TColecao&&) noexcept = default;
    TColecao& operator=(TColecao&&) noexcept = default;
    void Assign(const TColecao& o)
    {
        std::vector<std::unique_ptr<T>> copia;
        copia.reserve(o.FItens.size());
        for (const auto& p : o.FItens)
            copia.push_back(std::make_unique<T>(*p));
        FItens = std::move(copia);
    }
    T& Add()
    {
        FItens.push_back(std::make_unique<T>());
        return *FItens.back();
    }
    T& Insert(int Index)
    {
        if (Index < 0 || Index > Count())
            throw std::out_of_range("Índice de lista fora dos limites");
        auto it = FItens.insert(FItens.begin() + Index, std::make_unique<T>());
        return **it;
    }
    int Count() const { return int(FItens.size()); }
    void Clear() { FItens.clear(); }
    void Delete(int i) { FItens.erase(FItens.begin() + Indice(i)); }
    T& Items(int i) { return *FItens[Indice(i)]; }
    const T& Items(int i) const { return *FItens[Indice(i)]; }
    T& operator[](int i) { return Items(i); }
    const T& operator[](int i) const { return Items(i); }

private:
    size_t Indice(int i) const
    {
        if (i < 0 || i >= Count())
            throw std::out_of_range("Índice de lista fora dos limites");
        return size_t(i);
    }
    std::vector<std::unique_ptr<T>> FItens;
};

// Signature element for any signed element: Uri is the reference as read ("#ID...") or the bare Id.
QString GerarXmlAssinaturaReferencia(const TNFeSignature& s, const QString& Uri, bool identar);

// "yyyy-MM-ddTHH:mm:ss" and its UTC offset: a time read with its offset as written, one of the
// program's clock at the offset of the state UF (DataHoraComFusoParaXML).
QString DataHoraComFuso(const QDateTime& dh, const QString& UF);

// A file name made from outside data (keys, ids, numbers): only letters, digits, '-', '_' and '.'
// survive, and no ".." can remain, so the name never leaves its folder.
QString NomeArquivoSeguro(const QString& Nome);

// Whole file as text, in the encoding it declares and with its line ends as written, within one
// document's bounds (measured on the file's bytes).
QString LerArquivoTexto(const QString& CaminhoArquivo);
// A saved answer of the authority, which may hold many documents, as text lines joined (the
// readers' "load as lines and join"): bounded as a file of documents (the answer itself was taken
// at up to 32 MB, its documents at 1 MB each).
QString LerArquivoResposta(const QString& CaminhoArquivo);

// Reads the signature values of the first Signature group in the text.
void LerAssinatura(const QString& Texto, TNFeSignature& s);

} // namespace vorq

namespace vorq {

// The document under a UTF-8 declaration: unchanged when it declares UTF-8, otherwise read in
// its own encoding (UTF-8 when it declares none) and encoded again.
QByteArray XmlComDeclaracaoUTF8(const QByteArray& XML);
// Text of a document, decoded in the encoding it declares, declaration removed.
QString TextoDoXml(const QByteArray& XML);

} // namespace vorq
