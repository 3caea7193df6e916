// NF-e XML writer: frame, identification and parties, address locality normalisation.
#include "nfe_model/nfe_writer.h"

#include <QFile>
#include <QTextStream>

#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/toolkit_bridge.h"

namespace {
const QString NAMESPACE_NFE = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString MSG_INVALIDO = QStringLiteral("Conteúdo inválido");
const QString DESC_UF = QStringLiteral("Sigla da UF");
const QString DESC_CUF = QStringLiteral("Código do UF (Unidade da Federação)");
const QString DESC_CMUN = QStringLiteral("Código do Município");
const QString DESC_IE = QStringLiteral("Inscrição Estadual");
constexpr double EPS = 1e-6;

// A CDATA section cannot hold its own terminator; split it so the document stays well formed.
QString CData(const QString& v)
{
    QString r = v;
    r.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return r;
}
} // namespace

TNFeW::TNFeW(TNFe& owner) : FNFe(owner), FGerador(std::make_unique<TGerador>())
{
    FGerador->IgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
}

TNFeW::~TNFeW() = default;

QString TNFeW::ObterNomeArquivo() const
{
    return zel::texto::SomenteDigitos(FNFe.infNFe.ID) + QStringLiteral("-nfe.xml");
}

double TNFeW::Ver() const { return FNFe.infNFe.Versao() + EPS; }

// ---- generator helpers -------------------------------------------------------------

void TNFeW::Grupo(const QString& tag, const QString& id) { FGerador->wGrupo(tag, id); }
void TNFeW::Fecha(const QString& tag)
{
    FFecha.resize(0); // keeps its buffer: no allocation per group closed
    FFecha += QLatin1Char('/');
    FFecha += tag;
    FGerador->wGrupo(FFecha);
}

void TNFeW::Fim(const QString& fechamento) { FGerador->wGrupo(fechamento); }

void TNFeW::Str(const QString& id, const QString& tag, int mn, int mx, int occ, const QString& v,
                const QString& desc, bool parse)
{
    FGerador->wCampoTexto(tcStr, id, tag, mn, mx, occ, v, desc, parse);
}

void TNFeW::Esp(const QString& id, const QString& tag, int mn, int mx, int occ, const QString& v,
                const QString& desc)
{
    FGerador->wCampoTexto(tcEsp, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Int(const QString& id, const QString& tag, int mn, int mx, int occ, qint64 v,
                const QString& desc)
{
    FGerador->wCampoInteiro(tcInt, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Dat(const QString& id, const QString& tag, int mn, int mx, int occ, const QDateTime& v,
                const QString& desc)
{
    FGerador->wCampo(tcDat, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Hor(const QString& id, const QString& tag, int mn, int mx, int occ, const QDateTime& v,
                const QString& desc)
{
    FGerador->wCampo(tcHor, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Dec(int casas, const QString& id, const QString& tag, int mn, int mx, int occ, double v,
                const QString& desc)
{
    TdcTipoCampo t = tcDe2;
    switch (casas) {
    case 3: t = tcDe3; break;
    case 4: t = tcDe4; break;
    case 6: t = tcDe6; break;
    case 10: t = tcDe10; break;
    default: break;
    }
    FGerador->wCampoDecimal(t, id, tag, mn, mx, occ, v, desc);
}

// Rates carry four decimals from layout 3.10, two before.
void TNFeW::Taxa(const QString& id, const QString& tag, int occ, double v, const QString& desc)
{
    if (Usar_tcDe4)
        Dec(4, id, tag, 1, 7, occ, v, desc);
    else
        Dec(2, id, tag, 1, 5, occ, v, desc);
}

void TNFeW::CNPJCPF(const QString& id, const QString& id2, const QString& v, bool obrigatorio, bool zeros)
{
    FGerador->wCampoCNPJCPF(id, id2, v, obrigatorio, zeros);
}

void TNFeW::Alerta(const QString& id, const QString& tag, const QString& msg, const QString& desc)
{
    FGerador->wAlerta(id, tag, desc, msg);
}

QString TNFeW::DataHoraTZ(const QDateTime& dt) const
{
    return nfeb::DataHoraParaXML(dt) + nfeb::ObterFusoHorario(nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF), dt);
}

// ---- frame ---------------------------------------------------------------------------

bool TNFeW::GerarXml()
{
    TGerador& G = *FGerador;
    G.ListaDeAlertas.clear();
    Usar_tcDe4 = Ver() >= 3.10;
    Versao = FNFe.infNFe.VersaoStr().mid(8, 4);

    // Access key: a new note gets a random numeric code; a note that already carries one keeps
    // it so that its key can be rebuilt.
    TIde& ide = FNFe.Ide;
    int cNF = ide.cNF;
    if (cNF == 0)
        cNF = nfeb::NovoCodigoNumerico(ide.nNF);
    QString chave;
    bool ok;
    if (Ver() >= 2.00) {
        QString doc = FNFe.Emit.CNPJCPF;
        if (!FNFe.Avulsa.CNPJ.isEmpty())
            doc = FNFe.Avulsa.CNPJ;
        ok = nfeb::GerarChaveAcesso(chave, ide.cUF, cNF, doc, ide.dEmi,
                                    TipoEmissaoParaStr(ide.tpEmis).toInt(), ide.nNF, ide.serie,
                                    ide.modelo);
    } else {
        ok = nfeb::GerarChaveAcessoSemTpEmis(chave, ide.cUF, cNF, FNFe.Emit.CNPJCPF, ide.dEmi, ide.nNF,
                                             ide.serie, ide.modelo);
    }
    if (!ok || chave.isEmpty()) {
        Alerta(QStringLiteral("A01"), QStringLiteral("infNFe"), QStringLiteral("Erro ao gerar a chave da NFe!"),
               QStringLiteral("Chave do DFe"));
        chave.clear();
    }
    FNFe.infNFe.ID = chave;
    if (!chave.isEmpty()) {
        ide.cDV = nfeb::ExtrairDigitoChave(chave);
        ide.cNF = nfeb::ExtrairCodigoNumericoChave(chave, FNFe.infNFe.Versao());
    }

    // The TXT twin has no layout template here, so it stays empty.
    G.LayoutArquivoTXT.clear();
    // Emptied keeping its buffer when no one else holds the text, so writing the note again
    // reuses it; one allocation up front otherwise (a usual item takes some 600 characters).
    G.ArquivoFormatoXML.resize(0);
    G.ArquivoFormatoTXT.clear();
    G.ArquivoFormatoXML.reserve(4096 + 1024 * FNFe.Det.Count());

    const bool comProt = !FNFe.procNFe.nProt.isEmpty();
    const QString versaoAttr = FNFe.infNFe.VersaoStr();
    if (comProt)
        Grupo(QStringLiteral("nfeProc ") + versaoAttr + QStringLiteral(" xmlns=\"") + NAMESPACE_NFE + QLatin1Char('"'));
    Grupo(QStringLiteral("NFe xmlns=\"") + NAMESPACE_NFE + QLatin1Char('"'));
    Grupo(QStringLiteral("infNFe ") + versaoAttr + QStringLiteral(" Id=\"") + FNFe.infNFe.ID + QLatin1Char('"'));
    GerarInfNFe();
    Fim(QStringLiteral("/infNFe"));
    GerarInfNFeSupl();
    GerarSignature();
    Fim(QStringLiteral("/NFe"));
    if (comProt) {
        G.wTexto(GerarProtNFe());
        Fim(QStringLiteral("/nfeProc"));
    }
    G.gtAjustarRegistros(FNFe.infNFe.ID);
    return G.ListaDeAlertas.isEmpty();
}

void TNFeW::GerarInfNFe()
{
    GerarIde();
    GerarEmit();
    if (!FNFe.Avulsa.CNPJ.trimmed().isEmpty())
        GerarAvulsa();
    if (!FNFe.Dest.CNPJCPF.isEmpty() || !FNFe.Dest.idEstrangeiro.isEmpty() ||
        FNFe.Dest.EnderDest.UF == QLatin1String(UF_EXTERIOR) || FNFe.Ide.modelo != 65)
        GerarDest();
    if (!FNFe.Retirada.xLgr.trimmed().isEmpty())
        GerarRetirada();
    if (!FNFe.Entrega.xLgr.trimmed().isEmpty())
        GerarEntrega();
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    if ((Ver() >= 3.00 && FNFe.Ide.modelo != 55) || Ver() >= 4.00)
        GerarPag();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
}

void TNFeW::GerarInfNFeSupl()
{
    if (FNFe.infNFeSupl.qrCode.isEmpty())
        return;
    Grupo(QStringLiteral("infNFeSupl"));
    Str(QStringLiteral("ZX02"), QStringLiteral("qrCode"), 100, 600, 1,
        QStringLiteral("<![CDATA[") + CData(FNFe.infNFeSupl.qrCode) + QStringLiteral("]]>"),
        QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false);
    if (Ver() >= 4.00)
        Str(QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1, FNFe.infNFeSupl.urlChave,
            QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"));
    Fim(QStringLiteral("/infNFeSupl"));
}

void TNFeW::GerarSignature()
{
    TNFeSignature& s = FNFe.signature;
    const bool cheia = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
    const bool vazia = s.DigestValue.isEmpty() && s.SignatureValue.isEmpty() && s.X509Certificate.isEmpty();
    bool gerar = false;
    switch (Opcoes.GerarTagAssinatura) {
    case taNunca: gerar = false; break;
    case taSempre: gerar = true; break;
    case taSomenteSeAssinada: gerar = cheia; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
    }
    if (!gerar)
        return;
    s.URI = zel::texto::SomenteDigitos(FNFe.infNFe.ID);
    FGerador->wTexto(GerarXmlAssinatura(s, FGerador->Opcoes.IdentarXML));
}

QString TNFeW::GerarProtNFe() const
{
    const TProcNFe& p = FNFe.procNFe;
    auto el = [](const char* tag, const QString& v) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), zel::texto::EscaparXml(v));
    };
    QString dh = p.dhRecbto.isValid() ? p.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
    if (Ver() >= 3.10 && p.dhRecbto.isValid())
        dh += nfeb::ObterFusoHorario(nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF), p.dhRecbto);
    return QStringLiteral("<protNFe ") + FNFe.infNFe.VersaoStr() + QStringLiteral("><infProt>") +
           el("tpAmb", TipoAmbienteParaStr(p.tpAmb)) + el("verAplic", p.verAplic) + el("chNFe", p.chNFe) +
           el("dhRecbto", dh) + el("nProt", p.nProt) + el("digVal", p.digVal) +
           el("cStat", QString::number(p.cStat)) + el("xMotivo", p.xMotivo) +
           QStringLiteral("</infProt></protNFe>");
}

// ---- ide -----------------------------------------------------------------------------

void TNFeW::GerarIde()
{
    const TIde& ide = FNFe.Ide;
    Grupo(QStringLiteral("ide"), QStringLiteral("B01"));
    Int(QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF, DESC_CUF);
    if (!nfeb::ValidarCodigoUF(ide.cUF))
        Alerta(QStringLiteral("B02"), QStringLiteral("cUF"), MSG_INVALIDO, DESC_CUF);
    const int tamCNF = Ver() >= 2.00 ? 8 : 9;
    QString cNF;
    if (!FNFe.infNFe.ID.isEmpty())
        cNF = QString::number(nfeb::ExtrairCodigoNumericoChave(FNFe.infNFe.ID, FNFe.infNFe.Versao()))
                  .rightJustified(tamCNF, QLatin1Char('0'));
    Str(QStringLiteral("B03"), QStringLiteral("cNF"), tamCNF, tamCNF, 1, cNF,
        QStringLiteral("Número da Nota Fiscal Eletrônica"));
    Str(QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, ide.natOp,
        QStringLiteral("Descrição da Natureza da Operação"));
    if (Ver() < 4.00)
        Str(QStringLiteral("B05"), QStringLiteral("indPag"), 1, 1, 1, IndicadorPagamentoParaStr(ide.indPag),
            QStringLiteral("Indicador da forma de pagamento"));
    Int(QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, ide.modelo, QStringLiteral("Modelo"));
    Int(QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, ide.serie, QStringLiteral("Série do Documento Fiscal"));
    Int(QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, ide.nNF, QStringLiteral("Número do Documento Fiscal"));
    if (Ver() >= 3.00) {
        Str(QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1, DataHoraTZ(ide.dEmi), QStringLiteral("Data de emissão"));
        if (ide.modelo == 55 && ide.dSaiEnt.isValid())
            Str(QStringLiteral("B10"), QStringLiteral("dhSaiEnt"), 25, 25, 0, DataHoraTZ(ide.dSaiEnt),
                QStringLiteral("Data de saída ou entrada da mercadoria/produto"));
    } else {
        Dat(QStringLiteral("B09"), QStringLiteral("dEmi"), 10, 10, 1, ide.dEmi, QStringLiteral("Data de emissão"));
        Dat(QStringLiteral("B10"), QStringLiteral("dSaiEnt"), 10, 10, 0, ide.dSaiEnt,
            QStringLiteral("Data de saída ou entrada da mercadoria/produto"));
        if (ide.dSaiEnt.isValid())
            Hor(QStringLiteral("B10a"), QStringLiteral("hSaiEnt"), 8, 8, 0, ide.hSaiEnt,
                QStringLiteral("Hora de saída ou entrada da mercadoria/produto"));
    }
    Str(QStringLiteral("B11"), QStringLiteral("tpNF"), 1, 1, 1, TipoNFeParaStr(ide.tpNF), QStringLiteral("Tipo do Documento Fiscal"));
    if (Ver() >= 3.00)
        Str(QStringLiteral("B11a"), QStringLiteral("idDest"), 1, 1, 1, DestinoOperacaoParaStr(ide.idDest),
            QStringLiteral("Destino da Operação"));
    Int(QStringLiteral("B12"), QStringLiteral("cMunFG"), 7, 7, 1, ide.cMunFG, QStringLiteral("Código do Município FG"));
    if (!nfeb::ValidarCodigoMunicipio(ide.cMunFG))
        Alerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), MSG_INVALIDO, QStringLiteral("Código do Município FG"));
    if (Ver() < 3.00)
        GerarNFref();
    Str(QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1, TipoImpressaoParaStr(ide.tpImp),
        QStringLiteral("Formato de Impressão do Documento Auxiliar"));
    Str(QStringLiteral("B22"), QStringLiteral("tpEmis"), 1, 1, 1, TipoEmissaoParaStr(ide.tpEmis),
        QStringLiteral("Forma de Emissão do DF-e"));
    Int(QStringLiteral("B23"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV, QStringLiteral("Digito Verificador"));
    Str(QStringLiteral("B24"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteParaStr(ide.tpAmb),
        QStringLiteral("Identificação do Ambiente"));
    Str(QStringLiteral("B25"), QStringLiteral("finNFe"), 1, 1, 1, FinalidadeNFeParaStr(ide.finNFe),
        QStringLiteral("Finalidade de emissão da NFe"));
    if (Ver() >= 3.00) {
        Str(QStringLiteral("B25a"), QStringLiteral("indFinal"), 1, 1, 1, ConsumidorFinalParaStr(ide.indFinal),
            QStringLiteral("Indicador de Operação com Consumidor Final"));
        Str(QStringLiteral("B25b"), QStringLiteral("indPres"), 1, 1, 1, PresencaCompradorParaStr(ide.indPres),
            QStringLiteral("Indicador de Presença do Consumidor Final"));
    }
    Str(QStringLiteral("B26"), QStringLiteral("procEmi"), 1, 1, 1, ProcessoEmissaoParaStr(ide.procEmi),
        QStringLiteral("Processo de emissão do DF-e"));
    Str(QStringLiteral("B27"), QStringLiteral("verProc"), 1, 20, 1, ide.verProc,
        QStringLiteral("Versão do Processo de emissão do DF-e"));
    if (ide.dhCont.isValid() || !ide.xJust.isEmpty()) {
        const int tam = Ver() >= 3.00 ? 25 : 19;
        const QString dh = Ver() >= 3.00 ? DataHoraTZ(ide.dhCont) : nfeb::DataHoraParaXML(ide.dhCont);
        Str(QStringLiteral("B28"), QStringLiteral("dhCont"), tam, tam, 1, dh,
            QStringLiteral("Data e Hora de entrada em contingencia"));
        Str(QStringLiteral("B29"), QStringLiteral("xJust"), 1, 256, 1, ide.xJust,
            QStringLiteral("Justificativa de entrada em contingencia"));
    }
    if (Ver() >= 3.00)
        GerarNFref();
    Fim(QStringLiteral("/ide"));
}

void TNFeW::GerarNFref()
{
    const TNFrefCollection& lista = FNFe.Ide.NFref;
    for (int i = 0; i < lista.Count(); ++i) {
        const TNFrefCollectionItem& r = lista[i];
        Grupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
        if (!r.refNFe.isEmpty()) {
            Esp(QStringLiteral("B13"), QStringLiteral("refNFe"), 44, 44, 1, zel::texto::SomenteDigitos(r.refNFe),
                QStringLiteral("Chave de acesso das NF-e referenciadas"));
            if (!nfeb::ValidarChaveAcesso(r.refNFe))
                Alerta(QStringLiteral("B13"), QStringLiteral("refNFe"), MSG_INVALIDO,
                       QStringLiteral("Chave de acesso das NF-e referenciadas"));
        }
        if (r.RefNF.nNF > 0)
            GerarRefNF(i);
        if (r.RefNFP.nNF > 0)
            GerarRefNFP(i);
        if (!r.refCTe.isEmpty()) {
            Esp(QStringLiteral("B20i"), QStringLiteral("refCTe"), 44, 44, 1, zel::texto::SomenteDigitos(r.refCTe),
                QStringLiteral("Chave de acesso do CT-e referenciado"));
            if (!nfeb::ValidarChaveAcesso(r.refCTe))
                Alerta(QStringLiteral("B20i"), QStringLiteral("refCTe"), MSG_INVALIDO,
                       QStringLiteral("Chave de acesso do CT-e referenciado"));
        }
        if (!r.RefECF.nCOO.isEmpty())
            GerarRefECF(i);
        Fim(QStringLiteral("/NFref"));
    }
    if (lista.Count() > 500)
        Alerta(QStringLiteral("B12a"), QStringLiteral("NFref"),
               QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 500"),
               QStringLiteral("Quantidade de Documento Fiscal"));
}

// cUF and AAMM of a referenced document, each checked.
void TNFeW::GerarRefUFAnoMes(const QString& idCUF, const QString& idAAMM, int cUF, const QString& AAMM)
{
    Int(idCUF, QStringLiteral("cUF"), 2, 2, 1, cUF, DESC_CUF);
    if (!nfeb::ValidarCodigoUF(cUF))
        Alerta(idCUF, QStringLiteral("cUF"), MSG_INVALIDO, DESC_CUF);
    Esp(idAAMM, QStringLiteral("AAMM"), 4, 4, 1, AAMM, QStringLiteral("Ano e Mês"));
    if (!nfeb::ValidarAnoMes(AAMM))
        Alerta(idAAMM, QStringLiteral("AAMM"), QStringLiteral("Periodo inválido"), QStringLiteral("Ano e Mês"));
}

void TNFeW::GerarRefNF(int i)
{
    const TRefNF& r = FNFe.Ide.NFref[i].RefNF;
    Grupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    GerarRefUFAnoMes(QStringLiteral("B15"), QStringLiteral("B16"), r.cUF, r.AAMM);
    CNPJCPF(QStringLiteral("B17"), QStringLiteral("B17"), r.CNPJ, true, true);
    Int(QStringLiteral("B18"), QStringLiteral("mod"), 2, 2, 1, r.modelo, QStringLiteral("Modelo"));
    if (!nfeb::ValidarModeloNFReferenciada(r.modelo, FNFe.infNFe.Versao()))
        Alerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo de documento inválido"), QStringLiteral("Modelo"));
    Int(QStringLiteral("B19"), QStringLiteral("serie"), 1, 3, 1, r.serie, QStringLiteral("Série do Documento Fiscal"));
    Int(QStringLiteral("B20"), QStringLiteral("nNF"), 1, 9, 1, r.nNF, QStringLiteral("Número do Documento Fiscal"));
    Fim(QStringLiteral("/refNF"));
}

void TNFeW::GerarRefNFP(int i)
{
    const TRefNFP& r = FNFe.Ide.NFref[i].RefNFP;
    Grupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    GerarRefUFAnoMes(QStringLiteral("B20b"), QStringLiteral("B20c"), r.cUF, r.AAMM);
    CNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.CNPJCPF, true, true);
    Str(QStringLiteral("B20f"), QStringLiteral("IE"), 1, 14, 1, r.IE, DESC_IE);
    Int(QStringLiteral("B20f"), QStringLiteral("mod"), 2, 2, 1, r.modelo.toLongLong(), QStringLiteral("Modelo"));
    Int(QStringLiteral("B20g"), QStringLiteral("serie"), 1, 3, 1, r.serie, QStringLiteral("Série do Documento Fiscal"));
    Int(QStringLiteral("B20h"), QStringLiteral("nNF"), 1, 9, 1, r.nNF, QStringLiteral("Número do Documento Fiscal"));
    Fim(QStringLiteral("/refNFP"));
}

void TNFeW::GerarRefECF(int i)
{
    const TRefECF& r = FNFe.Ide.NFref[i].RefECF;
    Grupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    Str(QStringLiteral("B20k"), QStringLiteral("mod"), 2, 2, 1, ECFModRefParaStr(r.modelo), QStringLiteral("Modelo"));
    Int(QStringLiteral("B20l"), QStringLiteral("nECF"), 3, 3, 1, r.nECF.toLongLong(),
        QStringLiteral("Número de ordem seqüencial do ECF"));
    Int(QStringLiteral("B20m"), QStringLiteral("nCOO"), 6, 6, 1, r.nCOO.toLongLong(),
        QStringLiteral("Número do Contador de Ordem de Operação - COO"));
    Fim(QStringLiteral("/refECF"));
}

// ---- parties -------------------------------------------------------------------------

void TNFeW::GerarEmit()
{
    const TEmit& e = FNFe.Emit;
    Grupo(QStringLiteral("emit"), QStringLiteral("C01"));
    CNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), e.CNPJCPF, true, true);
    Str(QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, e.xNome, QStringLiteral("Razão Social ou Nome"));
    Str(QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, e.xFant, QStringLiteral("Nome de Fantasia"));
    GerarEnderEmit();
    const QString ie = e.IE == QLatin1String("ISENTO") ? e.IE : zel::texto::SomenteDigitos(e.IE);
    Str(QStringLiteral("C17"), QStringLiteral("IE"), 0, 14, 1, ie, DESC_IE);
    if (Opcoes.ValidarInscricoes && FNFe.Ide.procEmi != peAvulsaFisco) {
        if (e.IE.isEmpty())
            Alerta(QStringLiteral("C17"), QStringLiteral("IE"), QStringLiteral("Nenhum valor informado"), DESC_IE);
        else if (!nfeb::ValidarIE(e.IE, nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF)))
            Alerta(QStringLiteral("C17"), QStringLiteral("IE"), MSG_INVALIDO, DESC_IE);
    }
    Str(QStringLiteral("C18"), QStringLiteral("IEST"), 2, 14, 0, e.IEST,
        QStringLiteral("Inscrição Estadual do Substituto tributário"));
    Str(QStringLiteral("C19"), QStringLiteral("IM"), 1, 15, 0, e.IM, QStringLiteral("Inscrição Municipal"));
    if (!e.IM.isEmpty())
        Str(QStringLiteral("C20"), QStringLiteral("CNAE"), 7, 7, 0, e.CNAE,
            QStringLiteral("Classificação Nacional de Atividades Econômicas"));
    if (Ver() >= 2.00)
        Str(QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1, CRTParaStr(e.CRT),
            QStringLiteral("Código de Regime Tributário"));
    Fim(QStringLiteral("/emit"));
}

void TNFeW::GerarEnderEmit()
{
    const TenderEmit& a = FNFe.Emit.EnderEmit;
    int cMun = a.cMun;
    QString xMun = a.xMun, UF = a.UF;
    AjustarMunicipioUF(cMun, xMun, UF, a.cPais);
    Grupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    Str(QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, QStringLiteral("Logradouro"));
    Str(QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
        QStringLiteral("Número"));
    Str(QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
    Str(QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 1, a.xBairro, QStringLiteral("Bairro"));
    GerarMunicipioUF(QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12"), cMun, xMun, UF);
    Int(QStringLiteral("C13"), QStringLiteral("CEP"), 8, 8, 1, a.CEP, QStringLiteral("CEP"));
    Int(QStringLiteral("C14"), QStringLiteral("cPais"), 4, 4, 0, 1058, QStringLiteral("Código do País"));
    Str(QStringLiteral("C15"), QStringLiteral("xPais"), 1, 60, 0, a.xPais, QStringLiteral("Nome do País"));
    Str(QStringLiteral("C16"), QStringLiteral("fone"), 6, 14, 0, zel::texto::SomenteDigitos(a.fone), QStringLiteral("Telefone"));
    Fim(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarAvulsa()
{
    const TAvulsa& a = FNFe.Avulsa;
    Grupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    Str(QStringLiteral("D02"), QStringLiteral("CNPJ"), 14, 14, 1, a.CNPJ, QStringLiteral("CNPJ(MF)"));
    Str(QStringLiteral("D03"), QStringLiteral("xOrgao"), 1, 60, 1, a.xOrgao, QStringLiteral("Orgão emitente"));
    Str(QStringLiteral("D04"), QStringLiteral("matr"), 1, 60, 1, a.matr, QStringLiteral("Matrícula do agente"));
    Str(QStringLiteral("D05"), QStringLiteral("xAgente"), 1, 60, 1, a.xAgente, QStringLiteral("Nome do agente"));
    Str(QStringLiteral("D06"), QStringLiteral("fone"), 6, 14, 0, zel::texto::SomenteDigitos(a.fone), QStringLiteral("Telefone"));
    Str(QStringLiteral("D07"), QStringLiteral("UF"), 2, 2, 1, a.UF, DESC_UF);
    if (!nfeb::ValidarUF(a.UF))
        Alerta(QStringLiteral("D07"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
    Str(QStringLiteral("D08"), QStringLiteral("nDAR"), 1, 60, 0, a.nDAR,
        QStringLiteral("Número do Documento Arrecadação de Receita"));
    Dat(QStringLiteral("D09"), QStringLiteral("dEmi"), 10, 10, 0, a.dEmi, QStringLiteral("Data de emissão"));
    Dec(2, QStringLiteral("D10"), QStringLiteral("vDAR"), 1, 15, 0, a.vDAR,
        QStringLiteral("Valor total constante no Documento de arrecadação de Receita"));
    Str(QStringLiteral("D11"), QStringLiteral("repEmi"), 1, 60, 1, a.repEmi, QStringLiteral("Repartição Fiscal emitente"));
    Dat(QStringLiteral("D12"), QStringLiteral("dPag"), 10, 10, 0, a.dPag,
        QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    Fim(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest()
{
    TDest& d = FNFe.Dest;
    const int modelo = FNFe.Ide.modelo;
    Grupo(QStringLiteral("dest"), QStringLiteral("E01"));
    if (Ver() >= 3.00 && (!d.idEstrangeiro.isEmpty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)))
        Str(QStringLiteral("E03a"), QStringLiteral("idEstrangeiro"), 0, 20, 1, d.idEstrangeiro,
            QStringLiteral("Documento de Identificação do Estrangeiro"));
    else
        CNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, modelo == 55, true);
    const QString xNome = FNFe.Ide.tpAmb == taHomologacao
                              ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                              : d.xNome;
    Str(QStringLiteral("E04"), QStringLiteral("xNome"), 2, 60, modelo == 55 ? 1 : 0, xNome,
        QStringLiteral("Razão Social ou Nome"));
    QString UFEnder;
    if (modelo == 55 || !d.EnderDest.xLgr.isEmpty())
        GerarEnderDest(UFEnder);
    if (Ver() >= 3.10)
        Str(QStringLiteral("E16a"), QStringLiteral("indIEDest"), 1, 1, 1, IndIEDestParaStr(d.indIEDest),
            QStringLiteral("Indicador da IE do Destinatário"));
    else
        d.indIEDest = inContribuinte;

    const bool semIE = d.indIEDest == inIsento || (Ver() >= 3.00 && d.IE.isEmpty());
    if (!semIE) {
        if (d.IE.isEmpty())
            Str(QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, QString(), DESC_IE);
        else if (d.IE == QLatin1String("ISENTO"))
            Str(QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, d.IE, DESC_IE);
        else if (!(modelo == 65 && d.IE.trimmed().isEmpty()))
            Str(QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, zel::texto::SomenteDigitos(d.IE), DESC_IE);
        if (Opcoes.ValidarInscricoes && !d.IE.isEmpty() && d.IE != QLatin1String("ISENTO") &&
            !nfeb::ValidarIE(d.IE, UFEnder))
            Alerta(QStringLiteral("E17"), QStringLiteral("IE"), MSG_INVALIDO, DESC_IE);
    }
    Str(QStringLiteral("E18"), QStringLiteral("ISUF"), 8, 9, 0, d.ISUF, QStringLiteral("Inscrição na SUFRAMA"));
    if (Opcoes.ValidarInscricoes && !d.ISUF.isEmpty() && !nfeb::ValidarInscricaoSuframa(d.ISUF))
        Alerta(QStringLiteral("E18"), QStringLiteral("ISUF"), MSG_INVALIDO, QStringLiteral("Inscrição na SUFRAMA"));
    Str(QStringLiteral("E18a"), QStringLiteral("IM"), 1, 15, 0, d.IM, QStringLiteral("Inscrição Municipal"));
    Str(QStringLiteral("E19"), QStringLiteral("email"), 1, 60, 0, d.Email, QStringLiteral("Endereço de Email"));
    Fim(QStringLiteral("/dest"));
}

void TNFeW::GerarEnderDest(QString& UFOut)
{
    const TenderDest& a = FNFe.Dest.EnderDest;
    int cMun = a.cMun;
    QString xMun = a.xMun, UF = a.UF;
    AjustarMunicipioUF(cMun, xMun, UF, a.cPais);
    UFOut = UF;
    Grupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
    Str(QStringLiteral("E06"), QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, QStringLiteral("Logradouro"));
    Str(QStringLiteral("E07"), QStringLiteral("nro"), 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
        QStringLiteral("Número"));
    Str(QStringLiteral("E08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
    Str(QStringLiteral("E09"), QStringLiteral("xBairro"), 1, 60, 1, a.xBairro, QStringLiteral("Bairro"));
    GerarMunicipioUF(QStringLiteral("E10"), QStringLiteral("E11"), QStringLiteral("E12"), cMun, xMun, UF);
    Int(QStringLiteral("E13"), QStringLiteral("CEP"), 8, 8, 0, a.CEP, QStringLiteral("CEP"));
    const QString cPais = a.cPais == 0 ? QString() : QString::number(a.cPais).rightJustified(4, QLatin1Char('0'));
    Str(QStringLiteral("E14"), QStringLiteral("cPais"), 1, 4, 0, cPais, QStringLiteral("Código do País"));
    if (!nfeb::ValidarCodigoPais(a.cPais))
        Alerta(QStringLiteral("E14"), QStringLiteral("cPais"), MSG_INVALIDO, QStringLiteral("Código do País"));
    Str(QStringLiteral("E15"), QStringLiteral("xPais"), 2, 60, 0, a.xPais, QStringLiteral("Nome do País"));
    Str(QStringLiteral("E16"), QStringLiteral("fone"), 6, 14, 0, zel::texto::SomenteDigitos(a.fone), QStringLiteral("Telefone"));
    Fim(QStringLiteral("/enderDest"));
}

void TNFeW::GerarRetirada()
{
    const TRetirada& r = FNFe.Retirada;
    int cMun = r.cMun;
    QString xMun = r.xMun, UF = r.UF;
    AjustarMunicipioUF(cMun, xMun, UF, FNFe.Emit.EnderEmit.cPais);
    Grupo(QStringLiteral("retirada"), QStringLiteral("F01"));
    CNPJCPF(QStringLiteral("F02"), QStringLiteral("F02a"), r.CNPJCPF, true, false);
    Str(QStringLiteral("F03"), QStringLiteral("xLgr"), 2, 60, 1, r.xLgr, QStringLiteral("Logradouro"));
    Str(QStringLiteral("F04"), QStringLiteral("nro"), 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, r.nro),
        QStringLiteral("Número"));
    Str(QStringLiteral("F05"), QStringLiteral("xCpl"), 1, 60, 0, r.xCpl, QStringLiteral("Complemento (Endereço)"));
    Str(QStringLiteral("F06"), QStringLiteral("xBairro"), 1, 60, 1, r.xBairro, QStringLiteral("Bairro"));
    GerarMunicipioUF(QStringLiteral("F07"), QStringLiteral("F08"), QStringLiteral("F09"), cMun, xMun, UF);
    Fim(QStringLiteral("/retirada"));
}

void TNFeW::GerarEntrega()
{
    const TEntrega& r = FNFe.Entrega;
    Grupo(QStringLiteral("entrega"), QStringLiteral("G01"));
    CNPJCPF(QStringLiteral("G02"), QStringLiteral("G02a"), r.CNPJCPF, true, false);
    Str(QStringLiteral("G03"), QStringLiteral("xLgr"), 2, 60, 1, r.xLgr, QStringLiteral("Logradouro"));
    Str(QStringLiteral("G04"), QStringLiteral("nro"), 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, r.nro),
        QStringLiteral("Número"));
    Str(QStringLiteral("G05"), QStringLiteral("xCpl"), 1, 60, 0, r.xCpl, QStringLiteral("Complemento (Endereço)"));
    Str(QStringLiteral("G06"), QStringLiteral("xBairro"), 1, 60, 1, r.xBairro, QStringLiteral("Bairro"));
    GerarMunicipioUF(QStringLiteral("G07"), QStringLiteral("G08"), QStringLiteral("G09"), r.cMun, r.xMun, r.UF);
    Fim(QStringLiteral("/entrega"));
}

void TNFeW::GerarAutXML()
{
    const TautXMLCollection& lista = FNFe.autXML;
    for (int i = 0; i < lista.Count(); ++i) {
        Grupo(QStringLiteral("autXML"), QStringLiteral("G50"));
        CNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), lista[i].CNPJCPF, true, true);
        Fim(QStringLiteral("/autXML"));
    }
    if (lista.Count() > 10)
        Alerta(QStringLiteral("G50"), QStringLiteral("autXML"),
               QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), QString());
}

// cMun, xMun and UF of an address, the code of the municipality and the UF checked.
void TNFeW::GerarMunicipioUF(const QString& idCMun, const QString& idXMun, const QString& idUF, int cMun,
                             const QString& xMun, const QString& UF)
{
    Int(idCMun, QStringLiteral("cMun"), 1, 7, 1, cMun, DESC_CMUN);
    if (!nfeb::ValidarCodigoMunicipio(cMun))
        Alerta(idCMun, QStringLiteral("cMun"), MSG_INVALIDO, DESC_CMUN);
    Str(idXMun, QStringLiteral("xMun"), 2, 60, 1, xMun, QStringLiteral("Nome do Município"));
    Str(idUF, QStringLiteral("UF"), 2, 2, 1, UF, DESC_UF);
    if (!nfeb::ValidarUF(UF))
        Alerta(idUF, QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
}

// ---- locality normalisation ------------------------------------------------------------

void TNFeW::AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais) const
{
    if (cPais != 1058) {
        cMun = CMUN_EXTERIOR;
        xMun = QString::fromLatin1(XMUN_EXTERIOR);
        UF = QString::fromLatin1(UF_EXTERIOR);
    }
    if (!Opcoes.NormatizarMunicipios || cMun == CMUN_EXTERIOR)
        return;
    const QString arquivo = Opcoes.PathArquivoMunicipios + QStringLiteral("MunIBGE-UF") +
                            QString::number(nfeb::SiglaUFParaCodigo(UF)) + QStringLiteral(".txt");
    QFile f(arquivo);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("Erro ao ler o arquivo " + arquivo).toStdString());
    const QString chave = QString::number(cMun);
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString linha = in.readLine();
        const int p = linha.indexOf(chave);
        if (p < 0)
            continue;
        linha.remove(p, chave.size());
        linha = linha.trimmed();
        if (!linha.isEmpty()) {
            xMun = linha;
            return;
        }
    }
}
