// NF-e XML writer: frame, identification and parties, address locality normalisation.
#include "nfe_model/nfe_writer.h"
#include "nfe_model/nfe_layout_txt.h"
#include "nfe_model/nfe_writer_texto.h"

#include <QFile>
#include <QTextStream>

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/toolkit_bridge.h"

using nfe_escrita::operator""_sv;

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
    return vorq::FiltrarChave(FNFe.infNFe.ID) + QStringLiteral("-nfe.xml");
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

void TNFeW::Str(QStringView id, QStringView tag, int mn, int mx, int occ, const QString& v, QStringView desc,
                bool parse)
{
    FGerador->wCampoTexto(tcStr, id, tag, mn, mx, occ, v, desc, parse);
}

void TNFeW::Esp(QStringView id, QStringView tag, int mn, int mx, int occ, const QString& v, QStringView desc)
{
    FGerador->wCampoTexto(tcEsp, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Int(QStringView id, QStringView tag, int mn, int mx, int occ, qint64 v, QStringView desc)
{
    FGerador->wCampoInteiro(tcInt, id, tag, mn, mx, occ, v, desc);
}

void TNFeW::Dat(QStringView id, QStringView tag, int mn, int mx, int occ, const QDateTime& v, QStringView desc)
{
    FGerador->wCampo(tcDat, id.toString(), tag.toString(), mn, mx, occ, v, desc.toString());
}

void TNFeW::Hor(QStringView id, QStringView tag, int mn, int mx, int occ, const QDateTime& v, QStringView desc)
{
    FGerador->wCampo(tcHor, id.toString(), tag.toString(), mn, mx, occ, v, desc.toString());
}

namespace {
TdcTipoCampo TipoDecimal(int casas)
{
    switch (casas) {
    case 3: return tcDe3;
    case 4: return tcDe4;
    case 6: return tcDe6;
    case 10: return tcDe10;
    default: return tcDe2;
    }
}
} // namespace

void TNFeW::Dec(int casas, QStringView id, QStringView tag, int mn, int mx, int occ, const Currency& v,
                QStringView desc)
{
    FGerador->wCampoMoeda(TipoDecimal(casas), id, tag, mn, mx, occ, v.Valor().Unidades(), desc);
}

void TNFeW::DecReal(int casas, QStringView id, QStringView tag, int mn, int mx, int occ, double v, QStringView desc)
{
    FGerador->wCampoDecimal(TipoDecimal(casas), id, tag, mn, mx, occ, v, desc);
}

// Rates carry four decimals from layout 3.10, two before.
void TNFeW::Taxa(QStringView id, QStringView tag, int occ, const Currency& v, QStringView desc)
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
    const QString uf = nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF);
    if (!dt.isValid())
        return nfeb::DataHoraParaXML(dt) + nfeb::ObterFusoHorario(uf, dt);
    // A time read with its offset is written as it was; the program's own in the company's zone.
    return nfeb::DataHoraComFusoParaXML(dt, uf);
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
        // An issuer's CNPJ with letters is refused by name: its digits alone would be another company's.
        const QString emitente = !FNFe.Avulsa.CNPJ.isEmpty() && Ver() >= 2.00 ? FNFe.Avulsa.CNPJ : FNFe.Emit.CNPJCPF;
        FMotivoSemChave = vorq::CNPJComLetras(emitente)
                              ? vorq::MensagemCNPJComLetras(QStringLiteral("NF-e nº %1").arg(ide.nNF),
                                                            QStringLiteral("o CNPJ do emitente"), emitente)
                              : QStringLiteral("Erro ao gerar a chave da NFe!");
        Alerta(QStringLiteral("A01"), QStringLiteral("infNFe"), FMotivoSemChave, QStringLiteral("Chave do DFe"));
        chave.clear();
    } else {
        FMotivoSemChave.clear();
    }
    FNFe.infNFe.ID = chave;
    if (!chave.isEmpty()) {
        ide.cDV = nfeb::ExtrairDigitoChave(chave);
        ide.cNF = nfeb::ExtrairCodigoNumericoChave(chave, FNFe.infNFe.Versao());
    }

    // The TXT twin is filled only on request and only for a version with a TXT layout.
    G.LayoutArquivoTXT.clear();
    if (Opcoes.GerarTXTSimultaneamente)
        G.LayoutArquivoTXT = LayoutTXTPorVersao(Versao).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Emptied keeping its buffer when no one else holds the text, so writing the note again
    // reuses it; one allocation up front otherwise (a usual item takes a few hundred characters).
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
    Str(u"ZX02"_sv, u"qrCode"_sv, 100, 600, 1,
        QStringLiteral("<![CDATA[") + CData(FNFe.infNFeSupl.qrCode) + QStringLiteral("]]>"),
        u"Texto com o QR-Code impresso no DANFE NFC-e."_sv, false);
    if (Ver() >= 4.00)
        Str(u"ZX03"_sv, u"urlChave"_sv, 21, 85, 1, FNFe.infNFeSupl.urlChave,
            u"URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"_sv);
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
    s.URI = vorq::FiltrarChave(FNFe.infNFe.ID);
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
        dh = nfeb::DataHoraComFusoParaXML(p.dhRecbto, nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF));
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
    Int(u"B02"_sv, u"cUF"_sv, 2, 2, 1, ide.cUF, DESC_CUF);
    if (!nfeb::ValidarCodigoUF(ide.cUF))
        Alerta(QStringLiteral("B02"), QStringLiteral("cUF"), MSG_INVALIDO, DESC_CUF);
    const int tamCNF = Ver() >= 2.00 ? 8 : 9;
    QString cNF;
    if (!FNFe.infNFe.ID.isEmpty())
        cNF = QString::number(nfeb::ExtrairCodigoNumericoChave(FNFe.infNFe.ID, FNFe.infNFe.Versao()))
                  .rightJustified(tamCNF, QLatin1Char('0'));
    Str(u"B03"_sv, u"cNF"_sv, tamCNF, tamCNF, 1, cNF,
        u"Número da Nota Fiscal Eletrônica"_sv);
    Str(u"B04"_sv, u"natOp"_sv, 1, 60, 1, ide.natOp,
        u"Descrição da Natureza da Operação"_sv);
    if (Ver() < 4.00)
        Str(u"B05"_sv, u"indPag"_sv, 1, 1, 1, IndicadorPagamentoParaStr(ide.indPag),
            u"Indicador da forma de pagamento"_sv);
    Int(u"B06"_sv, u"mod"_sv, 2, 2, 1, ide.modelo, u"Modelo"_sv);
    Int(u"B07"_sv, u"serie"_sv, 1, 3, 1, ide.serie, u"Série do Documento Fiscal"_sv);
    Int(u"B08"_sv, u"nNF"_sv, 1, 9, 1, ide.nNF, u"Número do Documento Fiscal"_sv);
    if (Ver() >= 3.00) {
        Str(u"B09"_sv, u"dhEmi"_sv, 25, 25, 1, DataHoraTZ(ide.dEmi), u"Data de emissão"_sv);
        if (ide.modelo == 55 && ide.dSaiEnt.isValid())
            Str(u"B10"_sv, u"dhSaiEnt"_sv, 25, 25, 0, DataHoraTZ(ide.dSaiEnt),
                u"Data de saída ou entrada da mercadoria/produto"_sv);
    } else {
        Dat(u"B09"_sv, u"dEmi"_sv, 10, 10, 1, ide.dEmi, u"Data de emissão"_sv);
        Dat(u"B10"_sv, u"dSaiEnt"_sv, 10, 10, 0, ide.dSaiEnt,
            u"Data de saída ou entrada da mercadoria/produto"_sv);
        if (ide.dSaiEnt.isValid())
            Hor(u"B10a"_sv, u"hSaiEnt"_sv, 8, 8, 0, ide.hSaiEnt,
                u"Hora de saída ou entrada da mercadoria/produto"_sv);
    }
    Str(u"B11"_sv, u"tpNF"_sv, 1, 1, 1, TipoNFeParaStr(ide.tpNF), u"Tipo do Documento Fiscal"_sv);
    if (Ver() >= 3.00)
        Str(u"B11a"_sv, u"idDest"_sv, 1, 1, 1, DestinoOperacaoParaStr(ide.idDest),
            u"Destino da Operação"_sv);
    Int(u"B12"_sv, u"cMunFG"_sv, 7, 7, 1, ide.cMunFG, u"Código do Município FG"_sv);
    if (!nfeb::ValidarCodigoMunicipio(ide.cMunFG))
        Alerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), MSG_INVALIDO, QStringLiteral("Código do Município FG"));
    if (Ver() < 3.00)
        GerarNFref();
    Str(u"B21"_sv, u"tpImp"_sv, 1, 1, 1, TipoImpressaoParaStr(ide.tpImp),
        u"Formato de Impressão do Documento Auxiliar"_sv);
    Str(u"B22"_sv, u"tpEmis"_sv, 1, 1, 1, TipoEmissaoParaStr(ide.tpEmis),
        u"Forma de Emissão do DF-e"_sv);
    Int(u"B23"_sv, u"cDV"_sv, 1, 1, 1, ide.cDV, u"Digito Verificador"_sv);
    Str(u"B24"_sv, u"tpAmb"_sv, 1, 1, 1, TipoAmbienteParaStr(ide.tpAmb),
        u"Identificação do Ambiente"_sv);
    Str(u"B25"_sv, u"finNFe"_sv, 1, 1, 1, FinalidadeNFeParaStr(ide.finNFe),
        u"Finalidade de emissão da NFe"_sv);
    if (Ver() >= 3.00) {
        Str(u"B25a"_sv, u"indFinal"_sv, 1, 1, 1, ConsumidorFinalParaStr(ide.indFinal),
            u"Indicador de Operação com Consumidor Final"_sv);
        Str(u"B25b"_sv, u"indPres"_sv, 1, 1, 1, PresencaCompradorParaStr(ide.indPres),
            u"Indicador de Presença do Consumidor Final"_sv);
    }
    Str(u"B26"_sv, u"procEmi"_sv, 1, 1, 1, ProcessoEmissaoParaStr(ide.procEmi),
        u"Processo de emissão do DF-e"_sv);
    Str(u"B27"_sv, u"verProc"_sv, 1, 20, 1, ide.verProc,
        u"Versão do Processo de emissão do DF-e"_sv);
    if (ide.dhCont.isValid() || !ide.xJust.isEmpty()) {
        const int tam = Ver() >= 3.00 ? 25 : 19;
        const QString dh = Ver() >= 3.00 ? DataHoraTZ(ide.dhCont) : nfeb::DataHoraParaXML(ide.dhCont);
        Str(u"B28"_sv, u"dhCont"_sv, tam, tam, 1, dh,
            u"Data e Hora de entrada em contingencia"_sv);
        Str(u"B29"_sv, u"xJust"_sv, 1, 256, 1, ide.xJust,
            u"Justificativa de entrada em contingencia"_sv);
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
            // A referred key is written as it is: the issuer's letters are part of it.
            Str(u"B13"_sv, u"refNFe"_sv, 44, 44, 1, vorq::SemMarcas(r.refNFe),
                u"Chave de acesso das NF-e referenciadas"_sv);
            if (!nfeb::ValidarChaveAcesso(r.refNFe))
                Alerta(QStringLiteral("B13"), QStringLiteral("refNFe"), MSG_INVALIDO,
                       QStringLiteral("Chave de acesso das NF-e referenciadas"));
        }
        if (r.RefNF.nNF > 0)
            GerarRefNF(i);
        if (r.RefNFP.nNF > 0)
            GerarRefNFP(i);
        if (!r.refCTe.isEmpty()) {
            Str(u"B20i"_sv, u"refCTe"_sv, 44, 44, 1, vorq::SemMarcas(r.refCTe),
                u"Chave de acesso do CT-e referenciado"_sv);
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
    Int(idCUF, u"cUF"_sv, 2, 2, 1, cUF, DESC_CUF);
    if (!nfeb::ValidarCodigoUF(cUF))
        Alerta(idCUF, QStringLiteral("cUF"), MSG_INVALIDO, DESC_CUF);
    Esp(idAAMM, u"AAMM"_sv, 4, 4, 1, AAMM, u"Ano e Mês"_sv);
    if (!nfeb::ValidarAnoMes(AAMM))
        Alerta(idAAMM, QStringLiteral("AAMM"), QStringLiteral("Periodo inválido"), QStringLiteral("Ano e Mês"));
}

void TNFeW::GerarRefNF(int i)
{
    const TRefNF& r = FNFe.Ide.NFref[i].RefNF;
    Grupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    GerarRefUFAnoMes(QStringLiteral("B15"), QStringLiteral("B16"), r.cUF, r.AAMM);
    CNPJCPF(QStringLiteral("B17"), QStringLiteral("B17"), r.CNPJ, true, true);
    Int(u"B18"_sv, u"mod"_sv, 2, 2, 1, r.modelo, u"Modelo"_sv);
    if (!nfeb::ValidarModeloNFReferenciada(r.modelo, FNFe.infNFe.Versao()))
        Alerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo de documento inválido"), QStringLiteral("Modelo"));
    Int(u"B19"_sv, u"serie"_sv, 1, 3, 1, r.serie, u"Série do Documento Fiscal"_sv);
    Int(u"B20"_sv, u"nNF"_sv, 1, 9, 1, r.nNF, u"Número do Documento Fiscal"_sv);
    Fim(QStringLiteral("/refNF"));
}

void TNFeW::GerarRefNFP(int i)
{
    const TRefNFP& r = FNFe.Ide.NFref[i].RefNFP;
    Grupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    GerarRefUFAnoMes(QStringLiteral("B20b"), QStringLiteral("B20c"), r.cUF, r.AAMM);
    CNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.CNPJCPF, true, true);
    Str(u"B20f"_sv, u"IE"_sv, 1, 14, 1, r.IE, DESC_IE);
    Int(u"B20f"_sv, u"mod"_sv, 2, 2, 1, r.modelo.toLongLong(), u"Modelo"_sv);
    Int(u"B20g"_sv, u"serie"_sv, 1, 3, 1, r.serie, u"Série do Documento Fiscal"_sv);
    Int(u"B20h"_sv, u"nNF"_sv, 1, 9, 1, r.nNF, u"Número do Documento Fiscal"_sv);
    Fim(QStringLiteral("/refNFP"));
}

void TNFeW::GerarRefECF(int i)
{
    const TRefECF& r = FNFe.Ide.NFref[i].RefECF;
    Grupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    Str(u"B20k"_sv, u"mod"_sv, 2, 2, 1, ECFModRefParaStr(r.modelo), u"Modelo"_sv);
    Int(u"B20l"_sv, u"nECF"_sv, 3, 3, 1, r.nECF.toLongLong(),
        u"Número de ordem seqüencial do ECF"_sv);
    Int(u"B20m"_sv, u"nCOO"_sv, 6, 6, 1, r.nCOO.toLongLong(),
        u"Número do Contador de Ordem de Operação - COO"_sv);
    Fim(QStringLiteral("/refECF"));
}

// ---- parties -------------------------------------------------------------------------

void TNFeW::GerarEmit()
{
    const TEmit& e = FNFe.Emit;
    Grupo(QStringLiteral("emit"), QStringLiteral("C01"));
    CNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), e.CNPJCPF, true, true);
    Str(u"C03"_sv, u"xNome"_sv, 2, 60, 1, e.xNome, u"Razão Social ou Nome"_sv);
    Str(u"C04"_sv, u"xFant"_sv, 1, 60, 0, e.xFant, u"Nome de Fantasia"_sv);
    GerarEnderEmit();
    const QString ie = e.IE == QLatin1String("ISENTO") ? e.IE : zel::texto::SomenteDigitos(e.IE);
    Str(u"C17"_sv, u"IE"_sv, 0, 14, 1, ie, DESC_IE);
    if (Opcoes.ValidarInscricoes && FNFe.Ide.procEmi != peAvulsaFisco) {
        if (e.IE.isEmpty())
            Alerta(QStringLiteral("C17"), QStringLiteral("IE"), QStringLiteral("Nenhum valor informado"), DESC_IE);
        else if (!nfeb::ValidarIE(e.IE, nfeb::CodigoParaSiglaUF(FNFe.Ide.cUF)))
            Alerta(QStringLiteral("C17"), QStringLiteral("IE"), MSG_INVALIDO, DESC_IE);
    }
    Str(u"C18"_sv, u"IEST"_sv, 2, 14, 0, e.IEST,
        u"Inscrição Estadual do Substituto tributário"_sv);
    Str(u"C19"_sv, u"IM"_sv, 1, 15, 0, e.IM, u"Inscrição Municipal"_sv);
    if (!e.IM.isEmpty())
        Str(u"C20"_sv, u"CNAE"_sv, 7, 7, 0, e.CNAE,
            u"Classificação Nacional de Atividades Econômicas"_sv);
    if (Ver() >= 2.00)
        Str(u"C21"_sv, u"CRT"_sv, 1, 1, 1, CRTParaStr(e.CRT),
            u"Código de Regime Tributário"_sv);
    Fim(QStringLiteral("/emit"));
}

void TNFeW::GerarEnderEmit()
{
    const TenderEmit& a = FNFe.Emit.EnderEmit;
    int cMun = a.cMun;
    QString xMun = a.xMun, UF = a.UF;
    AjustarMunicipioUF(cMun, xMun, UF, a.cPais);
    Grupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    Str(u"C06"_sv, u"xLgr"_sv, 2, 60, 1, a.xLgr, u"Logradouro"_sv);
    Str(u"C07"_sv, u"nro"_sv, 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
        u"Número"_sv);
    Str(u"C08"_sv, u"xCpl"_sv, 1, 60, 0, a.xCpl, u"Complemento (Endereço)"_sv);
    Str(u"C09"_sv, u"xBairro"_sv, 2, 60, 1, a.xBairro, u"Bairro"_sv);
    GerarMunicipioUF(QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12"), cMun, xMun, UF);
    Int(u"C13"_sv, u"CEP"_sv, 8, 8, 1, a.CEP, u"CEP"_sv);
    Int(u"C14"_sv, u"cPais"_sv, 4, 4, 0, 1058, u"Código do País"_sv);
    Str(u"C15"_sv, u"xPais"_sv, 1, 60, 0, a.xPais, u"Nome do País"_sv);
    Str(u"C16"_sv, u"fone"_sv, 6, 14, 0, zel::texto::SomenteDigitos(a.fone), u"Telefone"_sv);
    Fim(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarAvulsa()
{
    const TAvulsa& a = FNFe.Avulsa;
    Grupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    Str(u"D02"_sv, u"CNPJ"_sv, 14, 14, 1, a.CNPJ, u"CNPJ(MF)"_sv);
    Str(u"D03"_sv, u"xOrgao"_sv, 1, 60, 1, a.xOrgao, u"Orgão emitente"_sv);
    Str(u"D04"_sv, u"matr"_sv, 1, 60, 1, a.matr, u"Matrícula do agente"_sv);
    Str(u"D05"_sv, u"xAgente"_sv, 1, 60, 1, a.xAgente, u"Nome do agente"_sv);
    Str(u"D06"_sv, u"fone"_sv, 6, 14, 0, zel::texto::SomenteDigitos(a.fone), u"Telefone"_sv);
    Str(u"D07"_sv, u"UF"_sv, 2, 2, 1, a.UF, DESC_UF);
    if (!nfeb::ValidarUF(a.UF))
        Alerta(QStringLiteral("D07"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
    Str(u"D08"_sv, u"nDAR"_sv, 1, 60, 0, a.nDAR,
        u"Número do Documento Arrecadação de Receita"_sv);
    Dat(u"D09"_sv, u"dEmi"_sv, 10, 10, 0, a.dEmi, u"Data de emissão"_sv);
    Dec(2, u"D10"_sv, u"vDAR"_sv, 1, 15, 0, a.vDAR,
        u"Valor total constante no Documento de arrecadação de Receita"_sv);
    Str(u"D11"_sv, u"repEmi"_sv, 1, 60, 1, a.repEmi, u"Repartição Fiscal emitente"_sv);
    Dat(u"D12"_sv, u"dPag"_sv, 10, 10, 0, a.dPag,
        u"Data de pagamento do Documento de Arrecadação"_sv);
    Fim(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest()
{
    TDest& d = FNFe.Dest;
    const int modelo = FNFe.Ide.modelo;
    Grupo(QStringLiteral("dest"), QStringLiteral("E01"));
    if (Ver() >= 3.00 && (!d.idEstrangeiro.isEmpty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)))
        Str(u"E03a"_sv, u"idEstrangeiro"_sv, 0, 20, 1, d.idEstrangeiro,
            u"Documento de Identificação do Estrangeiro"_sv);
    else
        CNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, modelo == 55, true);
    const QString xNome = FNFe.Ide.tpAmb == taHomologacao
                              ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                              : d.xNome;
    Str(u"E04"_sv, u"xNome"_sv, 2, 60, modelo == 55 ? 1 : 0, xNome,
        u"Razão Social ou Nome"_sv);
    QString UFEnder;
    if (modelo == 55 || !d.EnderDest.xLgr.isEmpty())
        GerarEnderDest(UFEnder);
    if (Ver() >= 3.10)
        Str(u"E16a"_sv, u"indIEDest"_sv, 1, 1, 1, IndIEDestParaStr(d.indIEDest),
            u"Indicador da IE do Destinatário"_sv);
    else
        d.indIEDest = inContribuinte;

    const bool semIE = d.indIEDest == inIsento || (Ver() >= 3.00 && d.IE.isEmpty());
    if (!semIE) {
        if (d.IE.isEmpty())
            Str(u"E17"_sv, u"IE"_sv, 0, 14, 1, QString(), DESC_IE);
        else if (d.IE == QLatin1String("ISENTO"))
            Str(u"E17"_sv, u"IE"_sv, 0, 14, 1, d.IE, DESC_IE);
        else if (!(modelo == 65 && d.IE.trimmed().isEmpty()))
            Str(u"E17"_sv, u"IE"_sv, 0, 14, 1, zel::texto::SomenteDigitos(d.IE), DESC_IE);
        if (Opcoes.ValidarInscricoes && !d.IE.isEmpty() && d.IE != QLatin1String("ISENTO") &&
            !nfeb::ValidarIE(d.IE, UFEnder))
            Alerta(QStringLiteral("E17"), QStringLiteral("IE"), MSG_INVALIDO, DESC_IE);
    }
    Str(u"E18"_sv, u"ISUF"_sv, 8, 9, 0, d.ISUF, u"Inscrição na SUFRAMA"_sv);
    if (Opcoes.ValidarInscricoes && !d.ISUF.isEmpty() && !nfeb::ValidarInscricaoSuframa(d.ISUF))
        Alerta(QStringLiteral("E18"), QStringLiteral("ISUF"), MSG_INVALIDO, QStringLiteral("Inscrição na SUFRAMA"));
    Str(u"E18a"_sv, u"IM"_sv, 1, 15, 0, d.IM, u"Inscrição Municipal"_sv);
    Str(u"E19"_sv, u"email"_sv, 1, 60, 0, d.Email, u"Endereço de Email"_sv);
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
    Str(u"E06"_sv, u"xLgr"_sv, 2, 60, 1, a.xLgr, u"Logradouro"_sv);
    Str(u"E07"_sv, u"nro"_sv, 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
        u"Número"_sv);
    Str(u"E08"_sv, u"xCpl"_sv, 1, 60, 0, a.xCpl, u"Complemento (Endereço)"_sv);
    Str(u"E09"_sv, u"xBairro"_sv, 1, 60, 1, a.xBairro, u"Bairro"_sv);
    GerarMunicipioUF(QStringLiteral("E10"), QStringLiteral("E11"), QStringLiteral("E12"), cMun, xMun, UF);
    Int(u"E13"_sv, u"CEP"_sv, 8, 8, 0, a.CEP, u"CEP"_sv);
    const QString cPais = a.cPais == 0 ? QString() : QString::number(a.cPais).rightJustified(4, QLatin1Char('0'));
    Str(u"E14"_sv, u"cPais"_sv, 1, 4, 0, cPais, u"Código do País"_sv);
    if (!nfeb::ValidarCodigoPais(a.cPais))
        Alerta(QStringLiteral("E14"), QStringLiteral("cPais"), MSG_INVALIDO, QStringLiteral("Código do País"));
    Str(u"E15"_sv, u"xPais"_sv, 2, 60, 0, a.xPais, u"Nome do País"_sv);
    Str(u"E16"_sv, u"fone"_sv, 6, 14, 0, zel::texto::SomenteDigitos(a.fone), u"Telefone"_sv);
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
    Str(u"F03"_sv, u"xLgr"_sv, 2, 60, 1, r.xLgr, u"Logradouro"_sv);
    Str(u"F04"_sv, u"nro"_sv, 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, r.nro),
        u"Número"_sv);
    Str(u"F05"_sv, u"xCpl"_sv, 1, 60, 0, r.xCpl, u"Complemento (Endereço)"_sv);
    Str(u"F06"_sv, u"xBairro"_sv, 1, 60, 1, r.xBairro, u"Bairro"_sv);
    GerarMunicipioUF(QStringLiteral("F07"), QStringLiteral("F08"), QStringLiteral("F09"), cMun, xMun, UF);
    Fim(QStringLiteral("/retirada"));
}

void TNFeW::GerarEntrega()
{
    const TEntrega& r = FNFe.Entrega;
    Grupo(QStringLiteral("entrega"), QStringLiteral("G01"));
    CNPJCPF(QStringLiteral("G02"), QStringLiteral("G02a"), r.CNPJCPF, true, false);
    Str(u"G03"_sv, u"xLgr"_sv, 2, 60, 1, r.xLgr, u"Logradouro"_sv);
    Str(u"G04"_sv, u"nro"_sv, 1, 60, 1, nfeb::AjustarNumeroEndereco(Opcoes.AjustarTagNro, r.nro),
        u"Número"_sv);
    Str(u"G05"_sv, u"xCpl"_sv, 1, 60, 0, r.xCpl, u"Complemento (Endereço)"_sv);
    Str(u"G06"_sv, u"xBairro"_sv, 1, 60, 1, r.xBairro, u"Bairro"_sv);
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
    Int(idCMun, u"cMun"_sv, 1, 7, 1, cMun, DESC_CMUN);
    if (!nfeb::ValidarCodigoMunicipio(cMun))
        Alerta(idCMun, QStringLiteral("cMun"), MSG_INVALIDO, DESC_CMUN);
    Str(idXMun, u"xMun"_sv, 2, 60, 1, xMun, u"Nome do Município"_sv);
    Str(idUF, u"UF"_sv, 2, 2, 1, UF, DESC_UF);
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
