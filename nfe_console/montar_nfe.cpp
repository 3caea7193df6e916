#include "nfe_console/montar_nfe.h"

#include "app/util_conversores.h"
#include "app/util_datas.h"
#include "fiscal/chave_acesso_nf.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_console/montar_nfe_interno.h"
#include "nfe_services/notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

using namespace vorq;

namespace zel::nfe_console {

// --- column readers ------------------------------------------------------------------------

static QVariant valor(const DataSet& d, const char* campo)
{
    if (d.isEmpty())
        return {};
    const auto* f = d.findField(QLatin1String(campo));
    return f ? f->value() : QVariant();
}

QString Texto(const DataSet& d, const char* campo)
{
    const QVariant v = valor(d, campo);
    return v.isNull() ? QString() : v.toString();
}

int Inteiro(const DataSet& d, const char* campo)
{
    const QVariant v = valor(d, campo);
    if (v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : int(std::lround(v.toDouble()));
}

double Real(const DataSet& d, const char* campo)
{
    const QVariant v = valor(d, campo);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime DataHora(const DataSet& d, const char* campo)
{
    const QVariant v = valor(d, campo);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    if (v.typeId() == QMetaType::QString) {
        // TIME columns arrive as text.
        const QString s = v.toString().trimmed();
        const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
        if (t.isValid() && s.size() <= 15)
            return QDateTime(QDate(1899, 12, 30), t);
        return QDateTime::fromString(s, Qt::ISODate);
    }
    return v.toDateTime();
}

bool Sim(const DataSet& d, const char* campo) { return Texto(d, campo) == QLatin1String("S"); }

Currency Valor4(const DataSet& d, const char* campo) { return Currency(Real(d, campo)); }

QString Formatar2(double v)
{
    return zel::texto::TextoNumero(v, 2, false);
}

// A text that must be a whole number (note number, series): anything else is refused as the
// integer conversion refuses it.
static int InteiroDeTexto(const QString& texto)
{
    bool ok = false;
    const int i = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            (QStringLiteral("'") + texto + QStringLiteral("' não é um valor inteiro válido")).toStdString());
    return i;
}

static QDateTime DataComHora(const DataSet& d, const char* data, const char* hora)
{
    const QDateTime dt = DataHora(d, data);
    const QDateTime h = DataHora(d, hora);
    if (!dt.isValid())
        return {};
    return TUtil::RefazerDataTempo(dt.date(), h.isValid() ? h.time() : QTime(0, 0));
}

// --- frame ---------------------------------------------------------------------------------

void MontagemNFe::Abrir()
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    N = dm.GetNotaFiscalNFe(Identificador);
    P = dm.GetParametros();
    E = dm.GetEmpresa();
    R = dm.GetNotaFiscalReferenciaNFe(Identificador);
    I = dm.GetNotaFiscalItens(Identificador);
    T = dm.GetParametroTributacao();
}

void MontagemNFe::Preencher(TNFe& NFe)
{
    PreencherIdentificacao(NFe);
    PreencherReferencias(NFe);
    PreencherEmitente(NFe);
    PreencherDestinatario(NFe);
    PreencherLocais(NFe);
    PreencherItens(NFe);
    PreencherTotais(NFe);
    PreencherTransporte(NFe);
    PreencherCobranca(NFe);
    PreencherInformacoesAdicionais(NFe);
}

bool MontagemNFe::CondicaoDifal() const
{
    return Inteiro(*N, "NFE_TPNF") == 1 && !T->isEmpty() && Sim(*T, "PTT_CALCULAR_ICMS_UF_DEST") &&
           Inteiro(*N, "NFE_IDDEST") == 2 && Inteiro(*N, "NFE_INDFINAL") == 1 && Inteiro(*N, "PRT_INDICADO_IE") == 9;
}

// The numeric code of the key is the random one stored with the note. A note saved before it had
// one (or holding one that repeats its number) gets a new one now, stored with its key, so the
// document and the note keep naming the same key.
static int CodigoNumerico(const DataSet& N, const DataSet& E, int cUF, int Identificador)
{
    const QString numero = Texto(N, "NFE_NNF").trimmed();
    const qint64 valorNumero = numero.toLongLong();
    int cnf = Inteiro(N, "NFE_CNF");
    if (cnf > 0 && cnf <= 99999999 && cnf != valorNumero)
        return cnf;
    cnf = zel::fiscal::SortearCodigoNumericoNF(valorNumero);
    zel::fiscal::DadosChaveNF dados;
    dados.CodigoUF = cUF;
    dados.Emissao = DataHora(N, "NFE_DEMI").date();
    dados.CNPJ = Texto(E, "EMP_CNPJ");
    dados.Modelo = Texto(N, "NFE_MOD");
    dados.Serie = Texto(N, "NFE_SERIE");
    dados.Numero = numero;
    dados.TipoEmissao = Inteiro(N, "NFE_TPEMIS");
    dados.CodigoNumerico = cnf;
    const QString chave = zel::fiscal::MontarChaveAcessoNF(dados);
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        zel::db::Query::execute(
            QStringLiteral("UPDATE NOTA_FISCAL SET NFE_CNF = :CNF, NFE_CHAVE = :CHAVE WHERE NFE_ID = :ID"),
            {{QStringLiteral("CNF"), cnf},
             {QStringLiteral("CHAVE"), zel::fiscal::ChaveAcessoNFValida(chave) ? QVariant(chave) : QVariant()},
             {QStringLiteral("ID"), Identificador}});
    });
    return cnf;
}

void MontagemNFe::PreencherIdentificacao(TNFe& NFe)
{
    TIde& ide = NFe.Ide;
    bool ok = false;
    ide.cUF = DMManutencaoFiscal().GetCodigoEstado(Texto(*E, "EMP_UF"));
    ide.nNF = InteiroDeTexto(Texto(*N, "NFE_NNF"));
    ide.cNF = CodigoNumerico(*N, *E, ide.cUF, Identificador);
    ide.natOp = Texto(*N, "CFO_DESCRICAO");
    ide.indPag = TUtil::GetIndicadorPagamento(Inteiro(*N, "NFE_INDPAG"));
    ide.modelo = Inteiro(*N, "NFE_MOD");
    ide.serie = InteiroDeTexto(Texto(*N, "NFE_SERIE"));
    ide.dEmi = DataComHora(*N, "NFE_DEMI", "NFE_HEMI");
    ide.dSaiEnt = DataComHora(*N, "NFE_DSAIENT", "NFE_HSAIENT");
    ide.hSaiEnt = DataHora(*N, "NFE_HSAIENT");
    ide.tpNF = TUtil::GetTipoNFe(Inteiro(*N, "NFE_TPNF"));
    ide.tpEmis = TUtil::GetTipoEmissaoNFe(Inteiro(*N, "NFE_TPEMIS"));
    ide.tpAmb = TUtil::GetTipoAmbienteNFe(Opcoes.TipoAmbiente);
    ide.verProc = Texto(*P, "PNF_VERPROC");
    ide.cMunFG = Inteiro(*E, "EMP_CODIGO_MUNICIPIO");
    ide.finNFe = TUtil::GetFinalidadeNFe(Inteiro(*N, "NFE_FINNFE"));
    ide.tpImp = StrParaTipoImpressao(ok, QString::number(Opcoes.TipoDanfe + 1));
    ide.indFinal = StrParaConsumidorFinal(ok, Texto(*N, "NFE_INDFINAL"));
    ide.indPres = StrParaPresencaComprador(ok, Texto(*N, "NFE_INDPRES"));
    ide.idDest = StrParaDestinoOperacao(ok, Texto(*N, "NFE_IDDEST"));
    switch (Inteiro(*N, "NFE_TPEMIS")) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 9:
        ide.dhCont = DataComHora(*N, "NFE_DHCONT", "NFE_HCONT");
        ide.xJust = Texto(*N, "NFE_XJUST");
        break;
    default:
        break;
    }
}

// "yymm" of a reference date; empty for a date that is not set.
static QString AAMM(const DataSet& d, const char* campo)
{
    const QDateTime dt = DataHora(d, campo);
    if (!dt.isValid() || dt.date() == QDate(1899, 12, 30))
        return {};
    return dt.toString(QStringLiteral("yyMM"));
}

void MontagemNFe::PreencherReferencias(TNFe& NFe)
{
    for (R->first(); !R->eof(); R->next()) {
        TNFrefCollectionItem& ref = NFe.Ide.NFref.Add();
        const QString tipo = Texto(*R, "NFR_TIPO");
        if (tipo == QLatin1String("E")) {
            // "NF-e/CT-e": a CT-e's key (model 57) is written in its own field, refNFe taking only a
            // note's.
            const QString chave = Texto(*R, "NFR_REFNFE");
            if (vorq::ModeloDaChave(chave) == QLatin1String("57"))
                ref.refCTe = chave;
            else
                ref.refNFe = chave;
        } else if (tipo == QLatin1String("A")) {
            ref.RefNF.cUF = Inteiro(*R, "NFR_REFNF_CUF");
            ref.RefNF.AAMM = AAMM(*R, "NFR_REFNF_AAMM");
            ref.RefNF.CNPJ = Texto(*R, "NFR_PTR_CNPJ");
            if (!Texto(*R, "NFR_REFNF_MOD").isEmpty())
                ref.RefNF.modelo = InteiroDeTexto(Texto(*R, "NFR_REFNF_MOD"));
            if (!Texto(*R, "NFR_REFNF_SERIE").isEmpty())
                ref.RefNF.serie = InteiroDeTexto(Texto(*R, "NFR_REFNF_SERIE"));
            if (!Texto(*R, "NFR_REFNF_NNF").isEmpty())
                ref.RefNF.nNF = InteiroDeTexto(Texto(*R, "NFR_REFNF_NNF"));
        } else if (tipo == QLatin1String("R")) {
            ref.RefNFP.cUF = Inteiro(*R, "NFR_REFNFP_CUF");
            ref.RefNFP.AAMM = AAMM(*R, "NFR_REFNFP_AAMM");
            ref.RefNFP.CNPJCPF = Texto(*R, "NFP_PTR_CNPJ");
            ref.RefNFP.IE = Texto(*R, "NFP_PRT_IE");
            ref.RefNFP.modelo = Texto(*R, "NFR_REFNFP_MOD");
            if (!Texto(*R, "NFR_REFNFP_SERIE").isEmpty())
                ref.RefNFP.serie = InteiroDeTexto(Texto(*R, "NFR_REFNFP_SERIE"));
            if (!Texto(*R, "NFR_REFNFP_NNF").isEmpty())
                ref.RefNFP.nNF = InteiroDeTexto(Texto(*R, "NFR_REFNFP_NNF"));
        } else {
            ref.RefECF.modelo = TUtil::GetECFModeloReferencia(Texto(*R, "NFR_REFECF_MOD"));
            ref.RefECF.nECF = Texto(*R, "NFR_REFECF_NECF");
            ref.RefECF.nCOO = Texto(*R, "NFR_REFECF_NCOO");
        }
    }
}

// The digits of a CEP as a number; 0 when it has none.
static int Cep(const DataSet& d, const char* campo)
{
    const QString digitos = TUtil::SomenteNumeros(Texto(d, campo));
    return digitos.isEmpty() ? 0 : digitos.toInt();
}

void MontagemNFe::PreencherEmitente(TNFe& NFe)
{
    TEmit& e = NFe.Emit;
    e.CNPJCPF = vorq::SemMarcas(Texto(*E, "EMP_CNPJ"));
    e.IE = Texto(*E, "EMP_IE");
    e.xNome = Texto(*E, "EMP_NOME");
    e.xFant = Texto(*E, "EMP_FANTASIA");
    e.IEST = Texto(*E, "EMP_IE_ST");
    e.IM = Texto(*E, "EMP_IM");
    e.CNAE = Texto(*E, "EMP_CNAE");
    e.CRT = TUtil::GetCRT(Inteiro(*E, "EMP_CRT"));
    TenderEmit& a = e.EnderEmit;
    a.fone = Texto(*E, "EMP_TELEFONE_1");
    if (const int cep = Cep(*E, "EMP_CEP"))
        a.CEP = cep;
    a.xLgr = Texto(*E, "EMP_LOGRADOURO");
    a.nro = Texto(*E, "EMP_NUMERO");
    a.xCpl = Texto(*E, "EMP_COMPLEMENTO");
    a.xBairro = Texto(*E, "EMP_BAIRRO");
    a.cMun = Inteiro(*E, "EMP_CODIGO_MUNICIPIO");
    a.xMun = Texto(*E, "EMP_CIDADE");
    a.UF = Texto(*E, "EMP_UF");
    a.cPais = 1058;
    a.xPais = QStringLiteral("BRASIL");
}

// The party's CNPJ or CPF as the note writes it: without the marks it was typed with, letters
// kept. The note in memory is then the one its XML reads back as, so what is printed from it (the
// DANFE's boxes, the security-form contingency data) is what the XML's DANFE prints.
static QString DocumentoParticipante(const DataSet& N)
{
    return vorq::SemMarcas(Texto(N, "PRT_TIPO_PESSOA") == QLatin1String("J") ? Texto(N, "PRT_CNPJ")
                                                                            : Texto(N, "PRT_CPF"));
}

void MontagemNFe::PreencherDestinatario(TNFe& NFe)
{
    TDest& d = NFe.Dest;
    d.CNPJCPF = DocumentoParticipante(*N);
    d.idEstrangeiro = Texto(*N, "PRT_ID_ESTRANGEIRO");
    d.IE = Texto(*N, "PRT_IE");
    d.ISUF = Texto(*N, "PRT_SUFRAMA");
    d.xNome = Texto(*N, "PRT_NOME");
    d.indIEDest = TUtil::GetIndicadorIE(Inteiro(*N, "PRT_INDICADO_IE"));
    TenderDest& a = d.EnderDest;
    a.fone = Texto(*N, "PRT_TELEFONE_1");
    if (const int cep = Cep(*N, "PRT_CEP"))
        a.CEP = cep;
    a.xLgr = Texto(*N, "PRT_LOGRADOURO");
    a.nro = Texto(*N, "PRT_NUMERO");
    a.xCpl = Texto(*N, "PRT_COMPLEMENTO");
    a.xBairro = Texto(*N, "PRT_BAIRRO");
    a.cMun = Inteiro(*N, "PRT_MNC_CODIGO");
    a.xMun = Texto(*N, "PRT_MUNICIPIO");
    a.UF = Texto(*N, "PRT_ESTADO");
    a.cPais = 1058;
    a.xPais = QStringLiteral("BRASIL");
    if (Sim(*N, "PRT_EXTERIOR")) {
        a.cPais = Inteiro(*N, "PRT_CODIGO_PAIS");
        a.xPais = Texto(*N, "PRT_NOME_PAIS");
        a.UF = QString::fromLatin1(UF_EXTERIOR);
        a.cMun = CMUN_EXTERIOR;
        a.xMun = QString::fromLatin1(XMUN_EXTERIOR);
    }
}

// Pick-up (PRT_RET_) or delivery (PRT_ENT_) place: abroad unless its flag says "N".
static void PreencherLocal(TLocal& l, const DataSet& N, const QString& prefixo)
{
    auto col = [&](const char* nome) { return (prefixo + QLatin1String(nome)).toLatin1(); };
    l.CNPJCPF = DocumentoParticipante(N);
    l.xLgr = Texto(N, col("LOGRADOURO").constData());
    l.nro = Texto(N, col("NUMERO").constData());
    l.xCpl = Texto(N, col("COMPLEMENTO").constData());
    l.xBairro = Texto(N, col("BAIRRO").constData());
    l.cMun = CMUN_EXTERIOR;
    l.xMun = QString::fromLatin1(XMUN_EXTERIOR);
    l.UF = QString::fromLatin1(UF_EXTERIOR);
    if (Texto(N, col("EXTERIOR").constData()) == QLatin1String("N")) {
        l.cMun = Inteiro(N, col("MNC_CODIGO").constData());
        l.xMun = Texto(N, col("MUNICIPIO").constData());
        l.UF = Texto(N, col("ESTADO").constData());
    }
}

void MontagemNFe::PreencherLocais(TNFe& NFe)
{
    if (Sim(*N, "NFE_RET_ENDERECO"))
        PreencherLocal(NFe.Retirada, *N, QStringLiteral("PRT_RET_"));
    if (Sim(*N, "NFE_ENT_ENDERECO"))
        PreencherLocal(NFe.Entrega, *N, QStringLiteral("PRT_ENT_"));
}

} // namespace zel::nfe_console

using zel::nfe_console::MontagemNFe;

static void Preparar(MontagemNFe& m, int Identificador, const OpcoesMontarNFe& Opcoes)
{
    m.Identificador = Identificador;
    m.Opcoes = Opcoes;
    m.Abrir();
    DMManutencaoFiscal().ValidacaoNotaFiscal(*m.N);
}

void MontarNFe(vorq::TNotasFiscais& Notas, int Identificador, const OpcoesMontarNFe& Opcoes)
{
    MontagemNFe m;
    Preparar(m, Identificador, Opcoes);
    m.Preencher(Notas.Add().NFe());
}

void MontarNFe(TNFe& NFe, int Identificador, const OpcoesMontarNFe& Opcoes)
{
    MontagemNFe m;
    Preparar(m, Identificador, Opcoes);
    m.Preencher(NFe);
}
