#include "sped/apuracao/apuracao_sped_fiscal.h"

#include "app/core/sistema_global.h"
#include "app/util_datas.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/escrita_nf.h"
#include "platform/db/connection.h"
#include "sped/efd/efd_bloco_e.h"
#include "sped/geracao/geracao_bloco_e.h"
#include "platform/dialogs/dialogs.h"

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;
using zel::ui::Dialogs;

namespace zel::sped {

namespace {

// One maintenance dataset of the module: its key parameter, labels and required fields.
struct TabelaManutencao {
    const char* nome;
    DataSet* TDMManutencaoFiscal::* ds;
    const char* chave;
    // Field, label, required.
    std::vector<std::tuple<const char*, const char*, bool>> campos;
};

const std::vector<TabelaManutencao>& tabelas()
{
    static const std::vector<TabelaManutencao> t = {
        {"E110", &TDMManutencaoFiscal::cdsE110, "E10_ID",
         {{"E10_ID", "Código", false}, {"E10_ANO", "Ano", false}, {"E10_MES", "Mês", false},
          {"E10_VALOR", "Valor", false}}},
        // An adjustment without its code would count nowhere and vanish from its list: it is kept
        // only with one.
        {"E111", &TDMManutencaoFiscal::cdsE111, "E11_ID",
         {{"E11_ID", "Código", false}, {"E11_DESCRICAO", "Descrição", false}, {"E11_VALOR", "Valor", false},
          {"E11_AAI_ID", "Código do Ajuste", true}}},
        {"E112", &TDMManutencaoFiscal::cdsE112, "E12_ID",
         {{"E12_ID", "Código", false}, {"E12_DOCUMENTO_ARRECADACAO", "Documento Arrecadação", false},
          {"E12_NUMERO_PROCESSO", "Número do Processo", false},
          {"E12_INDICADOR_ORIGEM_PROCESSO", "Indicador de Origem do Processo", false},
          {"E12_PROCESSO", "Processo", false}, {"E12_DESCRICAO_COMPLEMENTAR", "Descrição Complementar", false}}},
        {"E113", &TDMManutencaoFiscal::cdsE113, "E13_ID",
         {{"E13_ID", "Código", false}, {"E13_COD_MOD", "Modelo", true}, {"E13_SERIE", "Série", false},
          {"E13_SUBSERIE", "Subserie", false}, {"E13_NUMERO_DOCUMENTO", "Número do Documento", false},
          {"E13_DATA_DOCUMENTO", "Data do Documento", false}, {"E13_VL_AJ_ITEM", "Valor do Ajuste", false}}},
        {"E116", &TDMManutencaoFiscal::cdsE116, "E16_ID",
         {{"E16_ID", "Código", false}, {"E16_SIR_ID", "Obrigação a Recolher", false}, {"E16_VL_OR", "Valor", false},
          {"E16_DT_VCTO", "Data de Vencimento", false}, {"E16_MES_REF", "Referência", false}}},
        {"E210", &TDMManutencaoFiscal::cdsE210, "E210_ID",
         {{"E210_ID", "Código", false}, {"E210_UF", "Estado", false}, {"E210_VALOR", "Valor", false}}},
        {"E220", &TDMManutencaoFiscal::cdsE220, "E220_ID",
         {{"E220_ID", "Código", false}, {"E220_UF", "UF", false}, {"E220_ANO", "Ano", false},
          {"E220_MES", "Mês", false}, {"E220_AAI_ID", "Ajuste", true},
          {"E220_DESCRICAO_COMPLEMENTAR", "Descrição Complementar", false}, {"E220_VALOR", "Valor", false}}},
        {"E230", &TDMManutencaoFiscal::cdsE230, "E230_ID",
         {{"E230_ID", "Código", false}, {"E230_NUM_DA", "Número Documento de Arrecadação", false},
          {"E230_NUM_PROC", "Número do Processo", false}, {"E230_PROC", "Processo", false},
          {"E230_TXT_COMPL", "Descrição Complementar", false}}},
        {"E240", &TDMManutencaoFiscal::cdsE240, "E240_ID",
         {{"E240_ID", "Código", false}, {"E240_MODELO", "Modelo", false}, {"E240_SERIE", "Série", false},
          {"E240_SUBSERIE", "Subserie", false}, {"E240_NUMERO_DOCUMENTO", "Número do Documento", false},
          {"E240_DATA_DOCUMENTO", "Data do Documento", false}, {"E240_VALOR", "Valor do Ajuste", false}}},
        {"E250", &TDMManutencaoFiscal::cdsE250, "E250_ID",
         {{"E250_ID", "Código", false}, {"E250_SIR_ID", "Código da Obrigação a Recolher", true},
          {"E250_VALOR", "Valor", false}, {"E250_DATA_VENCIMENTO", "Vencimento", false},
          {"E250_MES_REFERENCIA", "Referência", false}}},
        {"E510", &TDMManutencaoFiscal::cdsE510, "E510_ID",
         {{"E510_ID", "Código", false}, {"E510_MES", "Mês", false}, {"E510_ANO", "Ano", false},
          {"E510_VALOR", "Valor", false}}},
        {"E530", &TDMManutencaoFiscal::cdsE530, "E530_ID",
         {{"E530_ID", "Código", false}, {"E530_ANO", "Ano", false}, {"E530_MES", "Mês", false},
          {"E530_IND_AJ", "Indicador de Ajuste", true}, {"E530_VL_AJ", "Valor Ajuste", true},
          {"E530_AIP_ID", "Identificador Ajuste", true}, {"E530_IND_DOC", "Identificador Documento", false},
          {"E530_NUM_DOC", "Número Documento", false}, {"E530_DESCR_AJ", "Descrição do Ajuste", true}}},
    };
    return t;
}

const TabelaManutencao& tabela(const QString& nome)
{
    for (const TabelaManutencao& t : tabelas())
        if (nome == QLatin1String(t.nome))
            return t;
    throw std::invalid_argument("tabela de apuração desconhecida");
}

// Labels, required flags and the database-numbered key, after each open (fields are made then).
void configurar(const TabelaManutencao& t, DataSet* ds)
{
    ds->setAutoIncField(QLatin1String(t.chave));
    for (const auto& [campo, rotulo, obrigatorio] : t.campos)
        if (zel::db::Field* f = ds->findField(QLatin1String(campo)))
            f->setLabel(QString::fromUtf8(rotulo)).setRequired(obrigatorio);
    const QString prefixo = QLatin1String(t.chave).chopped(2);   // "E10_", "E210_", ...
    const char* auditoria[][2] = {{"CRIADO_POR", "Criado Por"},
                                  {"CRIADO_EM", "Criado Em"},
                                  {"ALTERADO_POR", "Alterado Por"},
                                  {"ALTERADO_EM", "Alterado Em"}};
    for (const auto& a : auditoria)
        if (zel::db::Field* f = ds->findField(prefixo + QLatin1String(a[0])))
            f->setLabel(QString::fromUtf8(a[1])).setReadOnly(true);
}

// Reopens a query-module list with its parameters.
void reabrir(DataSet* ds, const QVariantMap& parametros)
{
    ds->close();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

void excluirComFilhos(const char* motivo, const char* tabela, const char* chave,
                      const std::vector<std::pair<const char*, const char*>>& filhos, int Identificador)
{
    zel::fiscal::EscreverNF(true, QString::fromUtf8(motivo), [&] {
        // Tables and columns come from the fixed calls below.
        for (const auto& [t, c] : filhos)
            Query::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(QLatin1String(t), QLatin1String(c)),
                           {{QStringLiteral("ID"), Identificador}});
        Query::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(QLatin1String(tabela), QLatin1String(chave)),
                       {{QStringLiteral("ID"), Identificador}});
    });
}

struct Filho {
    const char* tabela;      // maintenance table
    const char* pai;         // parent column
    const char* chavePai;    // the parent's key
};

Filho filho(TFilhoApuracao f)
{
    switch (f) {
    case TFilhoApuracao::E112: return {"E112", "E12_E11_ID", "E11_ID"};
    case TFilhoApuracao::E113: return {"E113", "E13_E11_ID", "E11_ID"};
    case TFilhoApuracao::E230: return {"E230", "E230_E220_ID", "E220_ID"};
    case TFilhoApuracao::E240: return {"E240", "E240_E220_ID", "E220_ID"};
    }
    return {};
}

} // namespace

// --- computations ---------------------------------------------------------------------------------

// The balances are the block E generation's own rules (sped/geracao/geracao_bloco_e.h), so the
// screen and the file show the same figures: the amounts go through the file's money records.
namespace {
using zel::texto::Moeda;
Moeda M(double v) { return Moeda::DeDouble(v); }
double D(Moeda v) { return v.ParaDouble(); }
} // namespace

void FecharApuracaoICMS(TApuracaoICMS& a)
{
    TRegistroE110 r;
    r.VL_TOT_DEBITOS = M(a.VL_TOT_DEBITOS);
    r.VL_AJ_DEBITOS = M(a.VL_AJ_DEBITOS);
    r.VL_TOT_AJ_DEBITOS = M(a.VL_TOT_AJ_DEBITOS);
    r.VL_ESTORNOS_CRED = M(a.VL_ESTORNOS_CRED);
    r.VL_TOT_CREDITOS = M(a.VL_TOT_CREDITOS);
    r.VL_AJ_CREDITOS = M(a.VL_AJ_CREDITOS);
    r.VL_TOT_AJ_CREDITOS = M(a.VL_TOT_AJ_CREDITOS);
    r.VL_ESTORNOS_DEB = M(a.VL_ESTORNOS_DEB);
    r.VL_SLD_CREDOR_ANT = M(a.VL_SLD_CREDOR_ANT);
    r.VL_TOT_DED = M(a.VL_TOT_DED);
    CalculaSaldosE110(r);
    a.VL_SLD_APURADO = D(r.VL_SLD_APURADO);
    a.VL_ICMS_RECOLHER = D(r.VL_ICMS_RECOLHER);
    a.VL_SLD_CREDOR_TRANSPORTAR = D(r.VL_SLD_CREDOR_TRANSPORTAR);
}

void FecharApuracaoST(TApuracaoST& a)
{
    TRegistroE210 r;
    r.VL_SLD_CRED_ANT_ST = M(a.VL_SLD_CRED_ANT_ST);
    r.VL_DEVOL_ST = M(a.VL_DEVOL_ST);
    r.VL_RESSARC_ST = M(a.VL_RESSARC_ST);
    r.VL_OUT_CRED_ST = M(a.VL_OUT_CRED_ST);
    r.VL_AJ_CREDITOS_ST = M(a.VL_AJ_CREDITOS_ST);
    r.VL_RETENCAO_ST = M(a.VL_RETENCAO_ST);
    r.VL_OUT_DEB_ST = M(a.VL_OUT_DEB_ST);
    r.VL_AJ_DEBITOS_ST = M(a.VL_AJ_DEBITOS_ST);
    r.VL_DEDUCOES_ST = M(a.VL_DEDUCOES_ST);
    CalculaSaldosE210(r);
    a.VL_SLD_DEV_ANT_ST = D(r.VL_SLD_DEV_ANT_ST);
    a.VL_SLD_CRED_ST_TRANSPORTAR = D(r.VL_SLD_CRED_ST_TRANSPORTAR);
    a.VL_ICMS_RECOL_ST = D(r.VL_ICMS_RECOL_ST);
}

void FecharApuracaoIPI(TApuracaoIPI& a)
{
    TRegistroE520 r;
    r.VL_SD_ANT_IPI = M(a.VL_SD_ANT_IPI);
    r.VL_DEB_IPI = M(a.VL_DEB_IPI);
    r.VL_CRED_IPI = M(a.VL_CRED_IPI);
    r.VL_OD_IPI = M(a.VL_OD_IPI);
    r.VL_OC_IPI = M(a.VL_OC_IPI);
    CalculaSaldosE520(r);
    a.VL_SC_IPI = D(r.VL_SC_IPI);
    a.VL_SD_IPI = D(r.VL_SD_IPI);
}

TApuracaoICMS CalcularApuracaoICMS(TDMPesquisaFiscal& dm, const QDate& DI, const QDate& DF)
{
    TApuracaoICMS a;
    a.VL_TOT_DEBITOS = dm.GetSpedE110VL_TOT_DEBITOS(DI, DF);
    a.VL_AJ_DEBITOS = 0;
    a.VL_TOT_AJ_DEBITOS = dm.GetSpedE110VL_TOT_AJ_DEBITOS(DI, DF);
    a.VL_ESTORNOS_CRED = dm.GetSpedE110VL_ESTORNOS_CRED(DI, DF);
    a.VL_TOT_CREDITOS = dm.GetSpedE110VL_TOT_CREDITOS(DI, DF);
    a.VL_AJ_CREDITOS = 0;
    a.VL_TOT_AJ_CREDITOS = dm.GetSpedE110VL_TOT_AJ_CREDITOS(DI, DF);
    a.VL_ESTORNOS_DEB = dm.GetSpedE110VL_ESTORNOS_DEB(DI, DF);
    a.VL_SLD_CREDOR_ANT = dm.GetSped110VL_SLD_CREDOR_ANT(DI, DF);
    a.VL_TOT_DED = dm.GetSpedE110VL_TOT_DED(DI, DF);
    FecharApuracaoICMS(a);
    a.DEB_ESP = dm.GetSped110DEB_ESP(DI, DF);
    return a;
}

std::vector<TApuracaoST> CalcularApuracaoST(TDMPesquisaFiscal& dm, const QDate& DI, const QDate& DF)
{
    std::vector<TApuracaoST> r;
    auto estados = dm.GetSpedE200(DI, DF);
    for (estados->first(); !estados->eof(); estados->next()) {
        TApuracaoST a;
        a.UF = estados->value(QStringLiteral("ESTADO")).toString();
        a.Ano = DI.year();
        a.Mes = DI.month();
        a.VL_SLD_CRED_ANT_ST = dm.GetSpedE210SLD_CRED_ANT_ST(DI, DF, a.UF);
        a.VL_DEVOL_ST = dm.GetSpedE210VL_DEVOL_ST(DI, DF, a.UF);
        a.VL_RESSARC_ST = dm.GetSpedE210VL_RESSARC_ST(DI, DF, a.UF);
        a.VL_OUT_CRED_ST = dm.GetSpedE210VL_OUT_CRED_ST(DI, DF, a.UF);
        a.VL_AJ_CREDITOS_ST = 0;
        a.VL_RETENCAO_ST = dm.GetSpedE210VL_RETENCAO_ST(DI, DF, a.UF);
        a.VL_OUT_DEB_ST = dm.GetSpedE210VL_OUT_DEB_ST(DI, DF, a.UF);
        a.VL_AJ_DEBITOS_ST = 0;
        a.VL_DEDUCOES_ST = dm.GetSpedE210VL_DEDUCOES_ST(DI, DF, a.UF);
        FecharApuracaoST(a);
        a.DEB_ESP_ST = dm.GetSpedE210DEB_ESP_ST(DI, DF, a.UF);
        r.push_back(a);
    }
    return r;
}

TApuracaoIPI CalcularApuracaoIPI(TDMPesquisaFiscal& dm, const QDate& DI, const QDate& DF)
{
    TApuracaoIPI a;
    a.VL_SD_ANT_IPI = dm.GetSpedE520VL_SD_ANT_IPI(DI, DF);
    a.VL_DEB_IPI = dm.GetSpedE520VL_DEB_IPI(DI, DF);
    a.VL_CRED_IPI = dm.GetSpedE520VL_CRED_IPI(DI, DF);
    a.VL_OD_IPI = dm.GetSpedE520VL_OD_IPI(DI, DF);
    a.VL_OC_IPI = dm.GetSpedE520VL_OC_IPI(DI, DF);
    FecharApuracaoIPI(a);
    return a;
}

// --- the month ------------------------------------------------------------------------------------

const QStringList& NomesMesesApuracao()
{
    static const QStringList m = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                  QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                  QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                  QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return m;
}

TPeriodoApuracao PeriodoApuracao(int IndiceMes, int Ano)
{
    TPeriodoApuracao p;
    if (IndiceMes < 0 || IndiceMes > 11)
        return p;
    const QDate dia1(Ano, IndiceMes + 1, 1);
    p.FDataInicial = QDateTime(dia1, QTime(0, 0));
    p.FDataFinal = TUtil::GetUltimoDiaMes(dia1);
    p.Referencia = NomesMesesApuracao().at(IndiceMes) + QLatin1Char('/') + QString::number(Ano).rightJustified(4, u'0');
    return p;
}

// --- the kept rows --------------------------------------------------------------------------------

DataSet* AbrirManutencaoApuracao(TDMManutencaoFiscal& dm, const QString& Tabela, int Identificador)
{
    const TabelaManutencao& t = tabela(Tabela);
    DataSet* ds = dm.*(t.ds);
    ds->close();
    ds->setParam(QLatin1String(t.chave), Identificador);
    ds->open();
    configurar(t, ds);
    return ds;
}

DataSet* AbrirManutencaoE110(TDMManutencaoFiscal& dm, int Ano, int Mes)
{
    DataSet* ds = dm.cdsE110;
    ds->close();
    ds->setParam(QStringLiteral("E10_ANO"), Ano);
    ds->setParam(QStringLiteral("E10_MES"), Mes);
    ds->open();
    configurar(tabela(QStringLiteral("E110")), ds);
    return ds;
}

void ExcluirAjusteICMS(int Identificador)
{
    excluirComFilhos("Não foi possível excluir o Ajuste/Benefício/Incentivo. Motivo: ", "SPED_E111", "E11_ID",
                     {{"SPED_E112", "E12_E11_ID"}, {"SPED_E113", "E13_E11_ID"}}, Identificador);
}

void ExcluirAjusteST(int Identificador)
{
    excluirComFilhos("Não foi possível excluir o Registro E220. Motivo: ", "SPED_E220", "E220_ID",
                     {{"SPED_E230", "E230_E220_ID"}, {"SPED_E240", "E240_E220_ID"}}, Identificador);
}

TApuracaoSPEDFiscal::TApuracaoSPEDFiscal(QObject* parent) : QObject(parent)
{
    cdsE210 = new DataSet(this);
    cdsE210->addField(QStringLiteral("Ano"), FieldType::Integer).setVisible(false);
    cdsE210->addField(QStringLiteral("Mes"), FieldType::Integer).setVisible(false);
    cdsE210->addField(QStringLiteral("UF"), FieldType::String, 2);
    for (const char* c : {"VL_SLD_CRED_ANT_ST", "VL_DEVOL_ST", "VL_RESSARC_ST", "VL_OUT_CRED_ST", "VL_AJ_CREDITOS_ST",
                          "VL_OUT_DEB_ST", "VL_AJ_DEBITOS_ST", "VL_SLD_DEV_ANT_ST", "VL_DEDUCOES_ST", "VL_ICMS_RECOL_ST",
                          "VL_SLD_CRED_ST_TRANSPORTAR", "DEB_ESP_ST", "VL_RETENCAO_ST"})
        cdsE210->addField(QLatin1String(c), FieldType::Float);
}

void TApuracaoSPEDFiscal::MontarST()
{
    if (!cdsE210->active())
        cdsE210->createDataSet();
    while (!cdsE210->isEmpty()) {
        cdsE210->first();
        cdsE210->remove();
    }
    const QDate DI = Periodo.FDataInicial.date(), DF = Periodo.FDataFinal.date();
    for (const TApuracaoST& a : CalcularApuracaoST(DMPesquisaFiscal(), DI, DF)) {
        cdsE210->append();
        cdsE210->setValue(QStringLiteral("UF"), a.UF);
        cdsE210->setValue(QStringLiteral("Ano"), a.Ano);
        cdsE210->setValue(QStringLiteral("Mes"), a.Mes);
        const std::pair<const char*, double> valores[] = {
            {"VL_SLD_CRED_ANT_ST", a.VL_SLD_CRED_ANT_ST}, {"VL_DEVOL_ST", a.VL_DEVOL_ST},
            {"VL_RESSARC_ST", a.VL_RESSARC_ST},           {"VL_OUT_CRED_ST", a.VL_OUT_CRED_ST},
            {"VL_AJ_CREDITOS_ST", a.VL_AJ_CREDITOS_ST},   {"VL_RETENCAO_ST", a.VL_RETENCAO_ST},
            {"VL_OUT_DEB_ST", a.VL_OUT_DEB_ST},           {"VL_AJ_DEBITOS_ST", a.VL_AJ_DEBITOS_ST},
            {"VL_SLD_DEV_ANT_ST", a.VL_SLD_DEV_ANT_ST},   {"VL_SLD_CRED_ST_TRANSPORTAR", a.VL_SLD_CRED_ST_TRANSPORTAR},
            {"VL_DEDUCOES_ST", a.VL_DEDUCOES_ST},         {"VL_ICMS_RECOL_ST", a.VL_ICMS_RECOL_ST},
            {"DEB_ESP_ST", a.DEB_ESP_ST}};
        for (const auto& [c, v] : valores)
            cdsE210->setValue(QLatin1String(c), v);
        cdsE210->post();
    }
    cdsE210->first();
}

void TApuracaoSPEDFiscal::Selecionar(int IndiceMes, int Ano)
{
    const TPeriodoApuracao p = PeriodoApuracao(IndiceMes, Ano);
    if (!p.valido())
        return;
    Periodo = p;
    const QDate DI = Periodo.FDataInicial.date(), DF = Periodo.FDataFinal.date();
    auto& dm = DMPesquisaFiscal();
    ICMS = TApuracaoICMS();
    IPI = TApuracaoIPI();
    ICMS = CalcularApuracaoICMS(dm, DI, DF);
    RecarregarLista(TListaApuracao::E110);
    RecarregarLista(TListaApuracao::E111);
    RecarregarLista(TListaApuracao::E116);
    MontarST();
    // A party without a state has no ST assessment of its own: the user learns whose notes are
    // left out.
    if (const QStringList sem = ParticipantesSemUF(dm, DI, DF); !sem.isEmpty())
        Dialogs::instance().warning(sem.join(QLatin1Char('\n')));
    RecarregarLista(TListaApuracao::E210);
    CarregarListasST();
    dm.GetSpedE510(DI, DF);
    RecarregarLista(TListaApuracao::E510);
    IPI = CalcularApuracaoIPI(dm, DI, DF);
    RecarregarLista(TListaApuracao::E530);
    emit calculado();
}

DataSet* TApuracaoSPEDFiscal::Lista(TListaApuracao l) const
{
    auto& p = DMPesquisaFiscal();
    switch (l) {
    case TListaApuracao::E110: return DMManutencaoFiscal().cdsE110;
    case TListaApuracao::E111: return p.cdsE111;
    case TListaApuracao::E116: return p.cdsE116;
    case TListaApuracao::E210: return p.cdsE210;
    case TListaApuracao::E220: return p.cdsE220;
    case TListaApuracao::E250: return p.cdsE250;
    case TListaApuracao::E510: return p.cdsE510Pesquisa;
    case TListaApuracao::E530: return p.cdsE530;
    }
    return nullptr;
}

void TApuracaoSPEDFiscal::RecarregarLista(TListaApuracao l)
{
    if (!Periodo.valido())
        return;
    auto& p = DMPesquisaFiscal();
    const QDate DI = Periodo.FDataInicial.date(), DF = Periodo.FDataFinal.date();
    const QVariantMap mes{{QStringLiteral("ANO"), Periodo.Ano()}, {QStringLiteral("MES"), Periodo.Mes()}};
    switch (l) {
    case TListaApuracao::E110: AbrirManutencaoE110(DMManutencaoFiscal(), Periodo.Ano(), Periodo.Mes()); break;
    case TListaApuracao::E111: p.CarregarE111(DI, DF); break;
    case TListaApuracao::E116: p.CarregarE116(DI, DF); break;
    case TListaApuracao::E210: reabrir(p.cdsE210, mes); break;
    case TListaApuracao::E220:
    case TListaApuracao::E250: CarregarListasST(); break;
    case TListaApuracao::E510: reabrir(p.cdsE510Pesquisa, mes); break;
    case TListaApuracao::E530: p.CarregarE530(Periodo.Ano(), Periodo.Mes()); break;
    }
}

void TApuracaoSPEDFiscal::CarregarListasST()
{
    auto& p = DMPesquisaFiscal();
    if (!cdsE210->active() || cdsE210->isEmpty()) {
        p.cdsE220->close();
        p.cdsE250->close();
        return;
    }
    const int ano = cdsE210->value(QStringLiteral("Ano")).toInt();
    const int mes = cdsE210->value(QStringLiteral("Mes")).toInt();
    const QString uf = cdsE210->value(QStringLiteral("UF")).toString();
    p.CarregarE220(ano, mes, uf);
    p.CarregarE250(ano, mes, uf);
}

DataSet* TApuracaoSPEDFiscal::PrepararNovo(TListaApuracao l)
{
    if (!Periodo.valido()) {
        Dialogs::instance().information(QStringLiteral("A referência é de preenchimento obrigatório!"));
        return nullptr;
    }
    auto& dm = DMManutencaoFiscal();
    const int ano = Periodo.Ano(), mes = Periodo.Mes();
    // The ST adjustments and obligations belong to the state assessment being edited: the state,
    // year and month of the ST grid's row, whose lists show them (the balance list plays no part).
    // Without an ST assessment in the month there is no state to file them under.
    const bool deEstado = l == TListaApuracao::E220 || l == TListaApuracao::E250;
    if (deEstado && (!cdsE210->active() || cdsE210->isEmpty())) {
        Dialogs::instance().information(MsgSemApuracaoST());
        return nullptr;
    }
    const QVariant ufST = deEstado ? cdsE210->value(QStringLiteral("UF")) : QVariant();
    const int anoST = deEstado ? cdsE210->value(QStringLiteral("Ano")).toInt() : 0;
    const int mesST = deEstado ? cdsE210->value(QStringLiteral("Mes")).toInt() : 0;

    DataSet* ds = nullptr;
    auto preset = [&](const char* c, const QVariant& v) { ds->setValue(QLatin1String(c), v); };
    switch (l) {
    case TListaApuracao::E110:
        ds = AbrirManutencaoE110(dm, ano, mes);
        ds->insert();
        preset("E10_ANO", ano);
        preset("E10_MES", mes);
        break;
    case TListaApuracao::E111:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E111"), -1);
        ds->insert();
        preset("E11_ANO", ano);
        preset("E11_MES", mes);
        break;
    case TListaApuracao::E116:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E116"), -1);
        ds->insert();
        preset("E16_ANO", ano);
        preset("E16_MES", mes);
        break;
    case TListaApuracao::E210:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E210"), -1);
        ds->insert();
        preset("E210_ANO", ano);
        preset("E210_MES", mes);
        break;
    case TListaApuracao::E220:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E220"), -1);
        ds->insert();
        preset("E220_UF", ufST);
        preset("E220_ANO", anoST);
        preset("E220_MES", mesST);
        break;
    case TListaApuracao::E250:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E250"), -1);
        ds->insert();
        preset("E250_UF", ufST);
        preset("E250_ANO", anoST);
        preset("E250_MES", mesST);
        break;
    case TListaApuracao::E510:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E510"), -1);
        ds->insert();
        preset("E510_ANO", ano);
        preset("E510_MES", mes);
        break;
    case TListaApuracao::E530:
        ds = AbrirManutencaoApuracao(dm, QStringLiteral("E530"), -1);
        ds->insert();
        preset("E530_ANO", ano);
        preset("E530_MES", mes);
        break;
    }
    return ds;
}

QString TApuracaoSPEDFiscal::MsgSemApuracaoST()
{
    return QStringLiteral("Não há apuração de ICMS-ST neste mês. Os ajustes e as obrigações da Substituição "
                          "Tributária são lançados no estado escolhido na apuração.");
}

namespace {

const char* chaveLista(TListaApuracao l)
{
    switch (l) {
    case TListaApuracao::E110: return "E10_ID";
    case TListaApuracao::E111: return "E11_ID";
    case TListaApuracao::E116: return "E16_ID";
    case TListaApuracao::E210: return "E210_ID";
    case TListaApuracao::E220: return "E220_ID";
    case TListaApuracao::E250: return "E250_ID";
    case TListaApuracao::E510: return "E510_ID";
    case TListaApuracao::E530: return "E530_ID";
    }
    return "";
}

QString tabelaLista(TListaApuracao l)
{
    switch (l) {
    case TListaApuracao::E110: return QStringLiteral("E110");
    case TListaApuracao::E111: return QStringLiteral("E111");
    case TListaApuracao::E116: return QStringLiteral("E116");
    case TListaApuracao::E210: return QStringLiteral("E210");
    case TListaApuracao::E220: return QStringLiteral("E220");
    case TListaApuracao::E250: return QStringLiteral("E250");
    case TListaApuracao::E510: return QStringLiteral("E510");
    case TListaApuracao::E530: return QStringLiteral("E530");
    }
    return {};
}

} // namespace

DataSet* TApuracaoSPEDFiscal::PrepararEdicao(TListaApuracao l)
{
    DataSet* lista = Lista(l);
    if (!lista || !lista->active() || lista->isEmpty())
        return nullptr;
    if (l == TListaApuracao::E110) {
        lista->edit();
        return lista;
    }
    const int id = lista->value(QLatin1String(chaveLista(l))).toInt();
    DataSet* ds = AbrirManutencaoApuracao(DMManutencaoFiscal(), tabelaLista(l), id);
    if (ds->isEmpty())
        return nullptr;
    ds->edit();
    return ds;
}

bool TApuracaoSPEDFiscal::Excluir(TListaApuracao l)
{
    DataSet* lista = Lista(l);
    if (!lista || !lista->active() || lista->isEmpty())
        return false;
    const int id = lista->value(QLatin1String(chaveLista(l))).toInt();
    auto& dm = DMManutencaoFiscal();
    switch (l) {
    case TListaApuracao::E110: dm.ExcluirE110(id, true); break;
    case TListaApuracao::E111:
        if (Dialogs::instance().confirm(QStringLiteral("Você deseja excluir este registro?"),
                                        QStringLiteral("Excluir Registro")) != zel::ui::BtnYes)
            return false;
        ExcluirAjusteICMS(id);
        break;
    case TListaApuracao::E116: dm.ExcluirE116(id, true); break;
    case TListaApuracao::E210: dm.ExcluirE210(id, true); break;
    case TListaApuracao::E220: ExcluirAjusteST(id); break;
    case TListaApuracao::E250: dm.ExcluirE250(id, true); break;
    case TListaApuracao::E510: dm.ExcluirE510(id, true); break;
    case TListaApuracao::E530: dm.ExcluirE530(id, true); break;
    }
    RecarregarLista(l);
    return true;
}

// --- children of an adjustment -----------------------------------------------------------------------

DataSet* TApuracaoSPEDFiscal::ListaFilho(TFilhoApuracao f)
{
    auto& p = DMPesquisaFiscal();
    switch (f) {
    case TFilhoApuracao::E112: return p.cdsE112;
    case TFilhoApuracao::E113: return p.cdsE113;
    case TFilhoApuracao::E230: return p.cdsE230;
    case TFilhoApuracao::E240: return p.cdsE240;
    }
    return nullptr;
}

void TApuracaoSPEDFiscal::CarregarFilhos(TFilhoApuracao f, DataSet* Pai)
{
    if (!Pai || !Pai->active() || Pai->isEmpty() || Pai->state() == DataSet::State::Insert)
        return;
    const int id = Pai->value(QLatin1String(filho(f).chavePai)).toInt();
    auto& p = DMPesquisaFiscal();
    switch (f) {
    case TFilhoApuracao::E112: p.CarregarE112(id); break;
    case TFilhoApuracao::E113: p.CarregarE113(id); break;
    case TFilhoApuracao::E230: p.CarregarE230(id); break;
    case TFilhoApuracao::E240: p.CarregarE240(id); break;
    }
}

DataSet* TApuracaoSPEDFiscal::PrepararNovoFilho(TFilhoApuracao f, DataSet* Pai)
{
    if (!Pai || !Pai->active() || Pai->isEmpty() || Pai->state() == DataSet::State::Insert)
        return nullptr;
    const Filho d = filho(f);
    const QVariant idPai = Pai->value(QLatin1String(d.chavePai));
    DataSet* ds = AbrirManutencaoApuracao(DMManutencaoFiscal(), QLatin1String(d.tabela), -1);
    ds->insert();
    ds->setValue(QLatin1String(d.pai), idPai);
    return ds;
}

DataSet* TApuracaoSPEDFiscal::PrepararEdicaoFilho(TFilhoApuracao f, DataSet* Pai)
{
    if (!Pai || !Pai->active() || Pai->isEmpty() || Pai->state() == DataSet::State::Insert)
        return nullptr;
    DataSet* lista = ListaFilho(f);
    if (!lista->active() || lista->isEmpty())
        return nullptr;
    const Filho d = filho(f);
    const QString chave = QLatin1String(d.tabela) == QLatin1String("E112")   ? QStringLiteral("E12_ID")
                          : QLatin1String(d.tabela) == QLatin1String("E113") ? QStringLiteral("E13_ID")
                                                                            : QLatin1String(d.tabela) + QStringLiteral("_ID");
    DataSet* ds = AbrirManutencaoApuracao(DMManutencaoFiscal(), QLatin1String(d.tabela), lista->value(chave).toInt());
    if (ds->isEmpty())
        return nullptr;
    ds->edit();
    return ds;
}

bool TApuracaoSPEDFiscal::ExcluirFilho(TFilhoApuracao f)
{
    DataSet* lista = ListaFilho(f);
    if (!lista->active() || lista->isEmpty())
        return false;
    auto& dm = DMManutencaoFiscal();
    switch (f) {
    case TFilhoApuracao::E112: dm.ExcluirE112(lista->value(QStringLiteral("E12_ID")).toInt(), true); break;
    case TFilhoApuracao::E113: dm.ExcluirE113(lista->value(QStringLiteral("E13_ID")).toInt(), true); break;
    case TFilhoApuracao::E230: dm.ExcluirE230(lista->value(QStringLiteral("E230_ID")).toInt(), true); break;
    case TFilhoApuracao::E240: dm.ExcluirE240(lista->value(QStringLiteral("E240_ID")).toInt(), true); break;
    }
    lista->refresh();
    return true;
}

} // namespace zel::sped
