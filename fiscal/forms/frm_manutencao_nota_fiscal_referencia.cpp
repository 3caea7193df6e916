#include "fiscal/forms/frm_manutencao_nota_fiscal_referencia.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/controles_nf.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::CaixaNumeroNF;
using zel::fiscal::telas::CaixaSerieNF;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::DBRadioGroup;

namespace {

// The state list of the fiscal data module (IBGE code stored, abbreviation shown).
zel::ui::DBComboBox* listaEstados(QWidget* pai, DataSet* ds, const QString& campo)
{
    DataSet* e = DMManutencaoFiscal().cdsEstado;
    QStringList itens{QString()}, valores{QString()};
    for (int i = 0; i < e->recordCount(); ++i) {
        itens << e->valueAt(i, QStringLiteral("Descricao")).toString();
        valores << e->valueAt(i, QStringLiteral("Codigo")).toString();
    }
    auto* cb = new zel::ui::DBComboBox(pai);
    cb->setObjectName(QStringLiteral("cbx") + campo);
    cb->bind(ds, campo, itens, valores);
    return cb;
}

QWidget* pagina(const QList<QPair<QString, QWidget*>>& campos)
{
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    for (const auto& [rotulo, c] : campos)
        f->addRow(rotulo, c);
    return w;
}

} // namespace

TfrmManutencaoNotaFiscalReferencia::TfrmManutencaoNotaFiscalReferencia(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalReferencia"));
    setWindowTitle(QStringLiteral("Notas Fiscais Referenciadas"));
    DataSet* ds = DMManutencaoFiscal().cdsNotaFiscalReferencia;
    DsPrincipal = ds;
    auto* l = new QVBoxLayout(Panel2);
    rgTipo = new DBRadioGroup(QStringLiteral(" Tipo: "), Panel2);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->bind(ds, QStringLiteral("NFR_TIPO"),
                 {QStringLiteral("NF-e/CT-e"), QStringLiteral("1/1A"), QStringLiteral("Produtor Rural"),
                  QStringLiteral("Cupom Fiscal")},
                 {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("C")}, 4);
    l->addWidget(rgTipo);
    pgcTipo = new QTabWidget(Panel2);
    pgcTipo->setObjectName(QStringLiteral("pgcTipo"));
    auto c = [&](const char* campo) { return CampoNF(Panel2, ds, QLatin1String(campo)); };
    // The referenced note's series and number are typed as the note's own are.
    auto serie = [&](const char* campo) {
        auto* e = c(campo);
        CaixaSerieNF(e);
        return e;
    };
    auto numero = [&](const char* campo) {
        auto* e = c(campo);
        CaixaNumeroNF(e);
        return e;
    };
    pgcTipo->addTab(pagina({{QStringLiteral("Chave Referenciada"), c("NFR_REFNFE")},
                            {QStringLiteral("Nota Fiscal"), c("NFR_REF_NFE")}}),
                    QStringLiteral("NF-e"));
    pgcTipo->addTab(pagina({{QStringLiteral("Estado"), listaEstados(Panel2, ds, QStringLiteral("NFR_REFNF_CUF"))},
                            {QStringLiteral("Emissão"), c("NFR_REFNF_AAMM")},
                            {QStringLiteral("Cliente/Fornecedor"), c("NFR_REFNF_PRT_ID")},
                            {QStringLiteral("Modelo"), c("NFR_REFNF_MOD")},
                            {QStringLiteral("Série"), serie("NFR_REFNF_SERIE")},
                            {QStringLiteral("Número Nota Fiscal"), numero("NFR_REFNF_NNF")},
                            {QStringLiteral("CNPJ"), c("NFR_REFNF_CNPJ")}}),
                    QStringLiteral("1/1A"));
    pgcTipo->addTab(pagina({{QStringLiteral("Estado"), listaEstados(Panel2, ds, QStringLiteral("NFR_REFNFP_CUF"))},
                            {QStringLiteral("Emissão"), c("NFR_REFNFP_AAMM")},
                            {QStringLiteral("Cliente/Fornecedor"), c("NFR_REFNFP_PRT_ID")},
                            {QStringLiteral("Modelo"), c("NFR_REFNFP_MOD")},
                            {QStringLiteral("Série"), serie("NFR_REFNFP_SERIE")},
                            {QStringLiteral("Número Nota Fiscal"), numero("NFR_REFNFP_NNF")},
                            {QStringLiteral("Chave de acesso do CT-e referenciada"), c("NFR_REFNFP_REFCTE")},
                            {QStringLiteral("CNPJ"), c("NFR_REFNFP_CNPJ")},
                            {QStringLiteral("CPF"), c("NFR_REFNFP_CPF")}}),
                    QStringLiteral("Produtor Rural"));
    pgcTipo->addTab(pagina({{QStringLiteral("Modelo"), c("NFR_REFECF_MOD")},
                            {QStringLiteral("Ordem Sequencial"), c("NFR_REFECF_NECF")},
                            {QStringLiteral("COO"), c("NFR_REFECF_NCOO")}}),
                    QStringLiteral("Cupom Fiscal"));
    l->addWidget(pgcTipo, 1);
    connect(rgTipo, &DBRadioGroup::alterado, this, [this](int i) { ExibirPaginaTipo(i); });
    resize(560, 420);
}

void TfrmManutencaoNotaFiscalReferencia::ExibirPaginaTipo(int i)
{
    for (int p = 0; p < pgcTipo->count(); ++p)
        pgcTipo->setTabVisible(p, p == i);
    if (i >= 0)
        pgcTipo->setCurrentIndex(i);
}

void TfrmManutencaoNotaFiscalReferencia::AoPreparar()
{
    ExibirPaginaTipo(rgTipo->itemIndex());
    rgTipo->setFocus();
}

void TfrmManutencaoNotaFiscalReferencia::AntesSalvar()
{
    DataSet* nota = DMManutencaoFiscal().cdsNotaFiscal;
    if (nota->value(QStringLiteral("NFE_FINNFE")).toInt() != 2)
        return;
    const QString tipo = DsPrincipal->value(QStringLiteral("NFR_TIPO")).toString();
    const char* emitente = tipo == QLatin1String("A")   ? "NFR_REFNF_PRT_ID"
                           : tipo == QLatin1String("R") ? "NFR_REFNFP_PRT_ID"
                                                        : nullptr;
    if (!emitente)
        return;
    if (DsPrincipal->value(QLatin1String(emitente)).toInt() != nota->value(QStringLiteral("NFE_PRT_ID")).toInt()) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada.\rFavor verificar."));
        throw zel::ui::SilentAbort();
    }
}

TfrmManutencaoNotaFiscalProcesso::TfrmManutencaoNotaFiscalProcesso(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalProcesso"));
    setWindowTitle(QStringLiteral("Processo Referenciado"));
    DataSet* ds = DMManutencaoFiscal().cdsNotaFiscalProcesso;
    DsPrincipal = ds;
    auto* f = new QFormLayout(Panel2);
    auto* codigo = CampoNF(Panel2, ds, QStringLiteral("NFP_ID"), QStringLiteral("edtCodigo"), true);
    codigo->setMaximumWidth(90);
    f->addRow(QStringLiteral("Código"), codigo);
    edtNumeroProcesso = CampoNF(Panel2, ds, QStringLiteral("NFP_NPROC"), QStringLiteral("edtNumeroProcesso"));
    f->addRow(QStringLiteral("Número do Processo"), edtNumeroProcesso);
    rgOrigem = new DBRadioGroup(QStringLiteral(" Origem do Processo: "), Panel2);
    rgOrigem->setObjectName(QStringLiteral("rgOrigem"));
    rgOrigem->bind(ds, QStringLiteral("NFP_INDPROC"),
                   {QStringLiteral("0 - SEFAZ"), QStringLiteral("1 - Justiça Federal"),
                    QStringLiteral("2 - Justiça Estadual"), QStringLiteral("3 - Secex/RFB"), QStringLiteral("9 - Outros")},
                   {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")});
    f->addRow(rgOrigem);
    FCampoFocoInicial = QStringLiteral("NFP_NPROC");
    resize(460, 300);
}
