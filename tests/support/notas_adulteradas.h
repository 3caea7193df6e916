#pragma once
// The one table of a supplier's authorised note as an outsider could hand it on: content put
// before, after and inside the signed element, a second or nested issuer, a CNPJ in another
// namespace, a certificate not valid when the note was issued, one of an authority the office does
// not trust; and the untampered note. Every reader of outside signed documents runs it: each row
// with the message its verification gives (the start of it where it carries dates).
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <functional>

namespace zeltest {

struct NotaAdulterada {
    const char* nome;
    QByteArray xml;     // the nfeProc: the signed note and the authority's protocol
    QString chave;
    bool comListaDeAC;  // the office names its trusted authorities (the test CA)
    QString erro;       // the verification's message, or its start; empty: the note holds
};

// nota(numero, emissao): the unsigned NFe of the supplier 44555666000177 to the company, numbered
// and dated so; each row gets its own number from primeiro on.
inline QList<NotaAdulterada> NotasAdulteradas(const std::function<QByteArray(int, const QDateTime&)>& nota,
                                              int primeiro)
{
    const CertificadosTeste& certs = certificadosTeste();
    const QDateTime agora = QDateTime::currentDateTime();
    int numero = primeiro;
    const auto substituir = [](QByteArray x, const QByteArray& de, const QByteArray& para) {
        const qsizetype i = x.indexOf(de);
        return i < 0 ? x : x.replace(i, de.size(), para);
    };
    const auto fazer = [&](const char* nome, const QByteArray& certificado, const QDateTime& emissao,
                           const std::function<QByteArray(QByteArray)>& antes,
                           const std::function<QByteArray(QByteArray)>& depois, bool lista, const QString& erro) {
        const QByteArray assinado = AssinarComo(certificado, antes(nota(numero++, emissao)), "NFe", "infNFe");
        const QRegularExpression id("Id=\"NFe([0-9]{44})\""), digest("<DigestValue>([^<]+)</DigestValue>");
        const QString chave = id.match(QString::fromUtf8(assinado)).captured(1);
        const QString valor = digest.match(QString::fromUtf8(assinado)).captured(1);
        const QByteArray proc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado +
                                ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                        QStringLiteral("135260000000001"), valor)
                                    .toUtf8() +
                                "</nfeProc>";
        return NotaAdulterada{nome, depois(proc), chave, lista, erro};
    };
    const auto igual = [](QByteArray x) { return x; };
    const auto inserir = [&](const QByteArray& onde, const QByteArray& texto, bool depoisDoPonto) {
        return [=](QByteArray x) { return substituir(x, onde, depoisDoPonto ? onde + texto : texto + onde); };
    };
    const QByteArray totalFalso = "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
    const QByteArray destFalso = "<dest><CNPJ>99888777000166</CNPJ><xNome>OUTRO</xNome></dest>";
    const QString emitente = QStringLiteral("Erro: O certificado da assinatura (CNPJ 44.555.666/0001-77) ");
    return {
        fazer("intacta", certs.fornecedor.pfx, agora, igual, igual, false, QString()),
        fazer("intacta, com a lista de AC", certs.fornecedor.pfx, agora, igual, igual, true, QString()),
        fazer("total e dest antes do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<infNFe", totalFalso + destFalso, false), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <NFe>")),
        fazer("dest depois da assinatura", certs.fornecedor.pfx, agora, igual, inserir("</Signature>", destFalso, true),
              false, QStringLiteral("Erro: O elemento <dest> não é aceito dentro de <NFe>")),
        fazer("total entre a nota e o protocolo", certs.fornecedor.pfx, agora, igual,
              inserir("</NFe>", totalFalso, true), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <nfeProc>")),
        fazer("valor alterado dentro do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<vNF>", "1", true), false, QStringLiteral("Erro: Assinatura é inválida")),
        fazer("segundo emit", certs.fornecedor.pfx, agora,
              inserir("</emit>", "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA X</xNome></emit>", true), igual,
              false, QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <emit>")),
        fazer("emit aninhado com outro CNPJ", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<emit><CNPJ>11222333000181</CNPJ></emit>", true), igual, false,
              QStringLiteral("Erro: O grupo <emit> aparece dentro de <emit>, fora do seu lugar no elemento <infNFe> "
                             "assinado")),
        fazer("CNPJ de outro namespace antes do verdadeiro", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<CNPJ xmlns=\"urn:outro\">11222333000181</CNPJ>", true), igual, false,
              QStringLiteral("Erro: O elemento <CNPJ> no elemento <infNFe> assinado está no namespace \"urn:outro\", e "
                             "não no namespace http://www.portalfiscal.inf.br/nfe")),
        fazer("certificado vencido na emissão", certs.fornecedorVencido.pfx, agora, igual, igual, false,
              emitente + QStringLiteral("não era válido em ")),
        fazer("certificado vencido hoje, válido na emissão", certs.fornecedorVencido.pfx, agora.addDays(-15), igual,
              igual, false, QString()),
        fazer("certificado de AC fora da lista", certs.fornecedorEstranho.pfx, agora, igual, igual, true,
              emitente + QStringLiteral("não é de uma autoridade certificadora confiável")),
    };
}

} // namespace zeltest
