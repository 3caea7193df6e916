#include "nfe_services/ret_dist_dfe_int.h"

#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "nfe_services/leitor_resposta.h"

#include <optional>
#include <stdexcept>

namespace vorq::dist {

namespace {


// The recognised element with the UTF-8 declaration in front, unless it already holds it.
QString ComDeclaracao(const QString& grupo)
{
    const QString semPontas = DECLARACAO_UTF8.mid(1, DECLARACAO_UTF8.size() - 2);
    return grupo.contains(semPontas) ? grupo : DECLARACAO_UTF8 + grupo;
}

TSchemaNFe SchemaDoAtributo(const QString& atributo)
{
    bool ok = false;
    const TSchemaNFe r = StrParaSchema(ok, atributo);
    return ok ? r : schErro;
}

// Whether the document is a signed one (a note with its protocol, an event with its answer), by
// its schema or by what it opens with.
bool DocumentoAssinado(const TdocZipCollectionItem& item)
{
    if (item.schema == schprocNFe || item.schema == schprocEventoNFe)
        return true;
    for (const char* marca : {"<nfeProc", "<procEventoNFe", "<NFe", "<evento"})
        if (item.InfZip.contains(marca))
            return true;
    return false;
}

void Reconhecer(TdocZipCollectionItem& item, const TRetDistDFeInt::TVerificador& verificar)
{
    TLeitor L;
    // The unpacked document is UTF-8 text; entity references are decoded per field by the reader.
    // A signed one is read only from its parts the shape check lets through, and only once its
    // signature holds when a verifier is given (EVorqDFeException, a runtime_error, otherwise).
    std::optional<TDocumentoFiscal> documento;
    if (DocumentoAssinado(item)) {
        const TDocumentoFiscal& doc = documento.emplace(item.InfZip);
        if (verificar) {
            const QString erro = verificar(doc);
            if (!erro.isEmpty()) {
                item.ChaveRecusado = doc.Chave();
                throw EVorqDFeException(erro);
            }
        }
        L.Arquivo = QString::fromUtf8(doc.Texto());
    } else {
        ExigirLimitesXml(item.InfZip);
        L.Arquivo = QString::fromUtf8(item.InfZip);
    }
    CamposResposta c{L};
    if (!L.rExtrai(1, QStringLiteral("resNFe")).isEmpty()) {
        item.XML = ComDeclaracao(L.Grupo);
        TresNFe& r = item.resNFe;
        r.chNFe = c.s("chNFe");
        r.CNPJCPF = L.rCampoCNPJCPF();
        r.xNome = c.s("xNome");
        r.IE = c.s("IE");
        r.dhEmi = c.dhEscrito("dhEmi");
        r.tpNF = c.tpNF();
        r.vNF = c.d2("vNF");
        r.digVal = c.s("digVal");
        r.dhRecbto = c.dh("dhRecbto");
        r.nProt = c.s("nProt");
        bool ok;
        r.cSitNFe = StrParaSituacaoDFe(ok, c.s("cSitNFe"));
    }
    if (!L.rExtrai(1, QStringLiteral("resEvento")).isEmpty()) {
        item.XML = ComDeclaracao(L.Grupo);
        TresEvento& r = item.resEvento;
        r.cOrgao = c.i("cOrgao");
        r.CNPJCPF = L.rCampoCNPJCPF();
        r.chNFe = c.s("chNFe");
        r.dhEvento = c.dhEscrito("dhEvento");
        r.tpEvento = c.ev();
        r.nSeqEvento = c.i("nSeqEvento");
        r.xEvento = c.s("xEvento");
        r.dhRecbto = c.dh("dhRecbto");
        r.nProt = c.s("nProt");
    }
    if (!L.rExtrai(1, QStringLiteral("nfeProc")).isEmpty()) {
        item.XML = ComDeclaracao(L.Grupo);
        TresNFe& r = item.resNFe;
        if (!L.rExtrai(1, QStringLiteral("infNFe")).isEmpty()) {
            const QString marca = QStringLiteral("Id=\"NFe");
            const int p = L.Grupo.indexOf(marca);
            if (p >= 0)
                r.chNFe = L.Grupo.mid(p + marca.size(), 44);
        }
        if (!L.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
            r.CNPJCPF = L.rCampoCNPJCPF();
            r.xNome = c.s("xNome");
            r.IE = c.s("IE");
        }
        if (!L.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
            r.dhEmi = c.dhEscrito("dhEmi");
            if (!r.dhEmi.isValid())
                r.dhEmi = QDateTime(L.rCampo(tcDat, QStringLiteral("dEmi")).toDate(), QTime(0, 0));
            r.tpNF = c.tpNF();
        }
        if (!L.rExtrai(1, QStringLiteral("total")).isEmpty())
            r.vNF = c.d2("vNF");
        if (!L.rExtrai(1, QStringLiteral("infProt")).isEmpty()) {
            r.digVal = c.s("digVal");
            r.dhRecbto = c.dh("dhRecbto");
            r.nProt = c.s("nProt");
            switch (c.i("cStat")) {
            case 100: r.cSitNFe = snAutorizado; break;
            case 101: r.cSitNFe = snCancelado; break;
            case 110: r.cSitNFe = snDenegado; break;
            default: break;
            }
        }
        // What is handed on is what was checked: the key, the issuer and the protocol's digest of
        // the verified document.
        if (documento && (r.chNFe != documento->Chave()
                          || vorq::FiltrarCNPJ(r.CNPJCPF) != vorq::FiltrarCNPJ(documento->Emitente())
                          || r.digVal.trimmed() != documento->ProtocoloResumo()))
            throw EVorqDFeException(QStringLiteral("A NF-e lida não é a que foi verificada: a chave, o emitente ou o "
                                                   "resumo do protocolo são outros."));
    }
    if (!L.rExtrai(1, QStringLiteral("procEventoNFe")).isEmpty()) {
        item.XML = ComDeclaracao(L.Grupo);
        TprocEvento& p = item.procEvento;
        p.Id = L.rAtributo(QStringLiteral("Id")).toString();
        p.cOrgao = c.i("cOrgao");
        p.tpAmb = c.amb();
        p.CNPJ = c.s("CNPJ");
        p.chNFe = c.s("chNFe");
        p.dhEvento = c.dhEscrito("dhEvento");
        p.tpEvento = c.ev();
        p.nSeqEvento = c.i("nSeqEvento");
        p.verEvento = c.s("verEvento");
        if (!L.rExtrai(2, QStringLiteral("detEvento")).isEmpty()) {
            TprocEvento_DetEvento& d = p.detEvento;
            d.versao = L.rAtributo(QStringLiteral("versao")).toString();
            d.nProt = c.s("nProt");
            d.xJust = c.s("xJust");
            d.xCorrecao = c.s("xCorrecao");
            d.descEvento = c.s("descEvento");
            if (!L.rExtrai(3, QStringLiteral("CTe")).isEmpty()) {
                d.CTe.chCTe = c.s("chCTe");
                bool ok;
                d.CTe.modal = StrParaModal(ok, c.s("modal"));
                d.CTe.dhEmi = c.dhEscrito("dhEmi");
                d.CTe.nProt = c.s("nProt");
                d.CTe.dhRecbto = c.dh("dhRecbto");
            }
            L.rExtrai(2, QStringLiteral("detEvento"));
            if (!L.rExtrai(3, QStringLiteral("emit")).isEmpty()) {
                d.emit_.CNPJ = c.s("CNPJ");
                d.emit_.IE = c.s("IE");
                d.emit_.xNome = c.s("xNome");
            }
        }
        if (!L.rExtrai(2, QStringLiteral("retEvento")).isEmpty()) {
            TprocEvento_RetInfEvento& r = p.RetinfEvento;
            r.Id = L.rAtributo(QStringLiteral("Id")).toString();
            r.tpAmb = c.amb();
            r.verAplic = c.s("verAplic");
            r.cOrgao = c.i("cOrgao");
            r.cStat = c.i("cStat");
            r.xMotivo = c.s("xMotivo");
            r.chNFe = c.s("chNFe");
            r.tpEvento = c.ev();
            r.xEvento = c.s("xEvento");
            r.nSeqEvento = c.i("nSeqEvento");
            r.CNPJDest = c.s("CNPJDest");
            r.dhRegEvento = c.dh("dhRegEvento");
            r.nProt = c.s("nProt");
        }
    }
}

std::runtime_error ErroLimiteTotal()
{
    return std::runtime_error(QStringLiteral("A resposta excede o limite total de %1 MiB de documentos descompactados")
                                  .arg(TRetDistDFeInt::LimiteTotalDescompactado / (1024 * 1024))
                                  .toStdString());
}

// The docZip group the reader is on: its NSU and schema, its document unpacked within what is
// left of the answer's total (restante), recognised and, when signed, verified. False when it
// cannot be taken: item.Erro says why, and the item keeps the group to be read again.
bool LerDocumento(TLeitor& leitor, TdocZipCollectionItem& item, qsizetype& restante,
                  const TRetDistDFeInt::TVerificador& verificar)
{
    const QString grupo = leitor.Grupo;
    item.NSU = leitor.rAtributo(QStringLiteral("NSU")).toString();
    item.schema = SchemaDoAtributo(leitor.rAtributo(QStringLiteral("schema")).toString());
    try {
        if (restante <= 0)
            throw ErroLimiteTotal();
        const QString b64 = ExtrairEntre(grupo, QStringLiteral(">"), QStringLiteral("</docZip"));
        const std::optional<QByteArray> dec = LerBase64(b64);
        if (!dec)
            throw std::runtime_error("Conteúdo do docZip não está em Base64 válido");
        // Bounded per document and by what is left of the answer's total.
        const bool peloTotal = restante < VorqUtil::LimiteDescompactacao;
        try {
            item.InfZip = VorqUtil::DescompactarTexto(*dec, qMin(restante, VorqUtil::LimiteDescompactacao));
        } catch (const std::runtime_error&) {
            if (!peloTotal)
                throw;
            restante = 0;
            throw ErroLimiteTotal();
        }
        restante -= item.InfZip.size();
        Reconhecer(item, verificar);
        return true;
    } catch (const std::exception& e) {
        item.InfZip.clear();
        item.Erro = QString::fromUtf8(e.what());
        if (item.ChaveRecusado.isEmpty())
            item.ChaveRecusado = !item.resNFe.chNFe.isEmpty()      ? item.resNFe.chNFe
                                 : !item.resEvento.chNFe.isEmpty() ? item.resEvento.chNFe
                                                                   : item.procEvento.chNFe;
        item.DocZip = grupo;
        return false;
    }
}

} // namespace

bool TRetDistDFeInt::LerXml()
{
    XML = Leitor.Arquivo;
    try {
        CamposResposta c{Leitor};
        if (Leitor.rExtrai(1, QStringLiteral("retDistDFeInt")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        dhResp = c.dh("dhResp");
        ultNSU = c.s("ultNSU");
        maxNSU = c.s("maxNSU");
        QStringList falhas;
        qsizetype restante = LimiteTotalDescompactado;
        for (int n = 1; !Leitor.rExtrai(2, QStringLiteral("docZip"), QString(), n).isEmpty(); ++n) {
            TdocZipCollectionItem& item = docZip.Add();
            if (!LerDocumento(Leitor, item, restante, Verificar))
                falhas << QStringLiteral("Documento NSU %1: %2").arg(item.NSU, item.Erro);
        }
        if (!falhas.isEmpty())
            throw std::runtime_error(falhas.join(QLatin1Char('\n')).toStdString());
        return true;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

TdocZipCollectionItem TRetDistDFeInt::LerDocZip(const QString& Elemento, const TVerificador& Verificar)
{
    TLeitor leitor;
    leitor.Arquivo = Elemento;
    TdocZipCollectionItem item;
    if (leitor.rExtrai(1, QStringLiteral("docZip")).isEmpty()) {
        item.Erro = QStringLiteral("O documento guardado não é um docZip da distribuição.");
        item.DocZip = Elemento;
        return item;
    }
    qsizetype restante = LimiteTotalDescompactado;
    LerDocumento(leitor, item, restante, Verificar);
    return item;
}

bool TRetDistDFeInt::LerXMLFromFile(const QString& CaminhoArquivo)
{
    Leitor.Arquivo = LerArquivoResposta(CaminhoArquivo);
    return LerXml();
}

} // namespace vorq::dist
