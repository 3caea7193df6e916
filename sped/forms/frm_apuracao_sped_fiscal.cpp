/*
 * Shows the monthly ICMS, ICMS-ST and IPI assessment and lets the user keep the records behind it.
 * A period is chosen in a small dialog and passed to Selecionar, which has the TApuracaoSPEDFiscal
 * object load the month and then copies its totals into read-only boxes. Those boxes are found by
 * field name in Valores, which the two caption tables fill while the pages are built. The record
 * lists are grids over the datasets of the same object. Their buttons prepare a row, open the
 * matching editor on it and reload the list once the editor is gone.
 */
#include "sped/forms/frm_apuracao_sped_fiscal.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/controles_nf.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "sped/forms/frm_apuracao_manutencao.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::Seguro;
using zel::sped::TListaApuracao;
using zel::sped::telas::ColunasAuditoria;
using zel::sped::telas::TextoMoeda;
using zel::ui::GridColumn;

namespace {

// Each pair is a field name and its caption, in display order. The name is the key under which
// PaginaValores stores the box and MostrarValores looks it up, so both places must spell it alike.
// The captions hold accented text and are decoded as UTF-8, while the names go through Latin-1 and
// should stay plain ASCII.
const std::vector<std::pair<const char*, const char*>> kLinhasICMS = {
    {"VL_TOT_DEBITOS", "02 - Valor total dos débitos por \"Saídas e prestações com débito do imposto\" - VL_TOT_DEBITOS"},
    {"VL_AJ_DEBITOS", "03 - Valor total dos ajustes a débito decorrentes do documento fiscal - VL_AJ_DEBITOS"},
    {"VL_TOT_AJ_DEBITOS", "04 - Valor total de \"Ajustes a débito\" - VL_TOT_AJ_DEBITOS"},
    {"VL_ESTORNOS_CRED", "05 - Valor total de Ajustes “Estornos de créditos” - VL_ESTORNOS_CRED"},
    {"VL_TOT_CREDITOS",
     "06 - Valor total dos créditos por \"Entradas e aquisições com crédito do imposto\" - VL_TOT_CREDITOS"},
    {"VL_AJ_CREDITOS", "07 - Valor total dos ajustes a crédito decorrentes do documento fiscal - VL_AJ_CREDITOS"},
    {"VL_TOT_AJ_CREDITOS", "08 - Valor total de \"Ajustes a crédito\" - VL_TOT_AJ_CREDITOS"},
    {"VL_ESTORNOS_DEB", "09 - Valor total de Ajustes “Estornos de Débitos” - VL_ESTORNOS_DEB"},
    {"VL_SLD_CREDOR_ANT", "10 - Valor total de \"Saldo credor do período anterior\" - VL_SLD_CREDOR_ANT"},
    {"VL_SLD_APURADO", "11 - Valor do saldo devedor apurado -  VL_SLD_APURADO"},
    {"VL_TOT_DED", "12 - Valor total de \"Deduções\" - VL_TOT_DED"},
    {"VL_ICMS_RECOLHER", "13 - Valor total de \"ICMS a recolher (11-12) - VL_ICMS_RECOLHER"},
    {"VL_SLD_CREDOR_TRANSPORTAR",
     "14 - Valor total de \"Saldo credor a transportar para o período seguinte” - VL_SLD_CREDOR_TRANSPORTAR"},
    {"DEB_ESP", "15 - Valores recolhidos ou a recolher, extra-apuração -  DEB_ESP"},
};

// These lines go into the same Valores map as the ICMS ones, so a name used in both tables would
// leave the first page's box unreachable and never updated.
const std::vector<std::pair<const char*, const char*>> kLinhasIPI = {
    {"VL_SD_ANT_IPI", "02 - Saldo credor do IPI transferido do período anterior - VL_SD_ANT_IPI"},
    {"VL_DEB_IPI", "03 - Valor total dos débitos por \"Saídas com débito do imposto\" - VL_DEB_IPI"},
    {"VL_CRED_IPI", "04 - Valor total dos créditos por \"Entradas e aquisições com crédito do imposto\" - VL_CRED_IPI"},
    {"VL_OD_IPI", "05 - Valor de \"Outros débitos\" do IPI (inclusive estornos de crédito) - VL_OD_IPI"},
    {"VL_OC_IPI", "06 - Valor de \"Outros créditos\" do IPI (inclusive estornos de débitos) - VL_OC_IPI"},
    {"VL_SC_IPI", "07 - Valor do saldo credor do IPI a transportar para o período seguinte - VL_SC_IPI"},
    {"VL_SD_IPI", "08 - Valor do saldo devedor do IPI a recolher - VL_SD_IPI"},
};

// Field, heading and width of the ST grid. The widths add up to 40 + 13 × 150 = 1990, well over
// the 1180 the screen opens with, so the grid counts on scrolling sideways rather than on fitting
// its columns.
QList<GridColumn> colunasST()
{
    return {{"UF", "", 40},
            {"VL_SLD_CRED_ANT_ST", "03 - Valor do \"Saldo credor de período anterior -ST", 150},
            {"VL_DEVOL_ST", "04 - Valor Devolução ICMS ST Mercadorias", 150},
            {"VL_RESSARC_ST", "05 - Valor total do ICMS ST de ressarcimentos", 150},
            {"VL_OUT_CRED_ST", "06 - Ajustes \"Outros créditos ST\" e “Estorno de débitos ST”", 150},
            {"VL_AJ_CREDITOS_ST", "07 - Valor total dos ajustes a crédito de ICMS ST", 150},
            {"VL_RETENCAO_ST", "Valor Total do ICMS retido por ST", 150},
            {"VL_OUT_DEB_ST", "09 - Ajustes \"Outros débitos ST\" \" e “Estorno de créditos ST”", 150},
            {"VL_AJ_DEBITOS_ST", "10 - Ajustes a débito de ICMS ST", 150},
            {"VL_SLD_DEV_ANT_ST", "11 - Valor total de Saldo devedor antes das deduções", 150},
            {"VL_DEDUCOES_ST", "12 - Valor total dos ajustes \"Deduções ST\"", 150},
            {"VL_ICMS_RECOL_ST", "13 - Imposto a recolher ST (11-12)", 150},
            {"VL_SLD_CRED_ST_TRANSPORTAR", "14 - Saldo credor de ST a transportar para o período seguinte", 150},
            {"DEB_ESP_ST", "15 - Valores recolhidos ou a recolher", 150}};
}

} // namespace

// --- period dialog ----------------------------------------------------------------------------------

TfrmApuracaoSPEDFiscalPeriodo::TfrmApuracaoSPEDFiscalPeriodo(QWidget* parent) : QDialog(parent)
{
    // The month list is filled once here, but the year list stays empty until FormShow, because it
    // depends on the current date at the time of showing.
    setObjectName(QStringLiteral("frmApuracaoSPEDFiscalPeriodo"));
    setWindowTitle(QStringLiteral("Apuração SPED Fiscal - Período"));
    pgcPeriodo = new QTabWidget(this);
    pgcPeriodo->setObjectName(QStringLiteral("pgcPeriodo"));
    auto* tab = new QWidget(pgcPeriodo);
    tab->setObjectName(QStringLiteral("tsSelecionar"));
    auto* f = new QFormLayout(tab);
    cbMes = new QComboBox(tab);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    cbMes->addItems(zel::sped::NomesMesesApuracao());
    cbAno = new QComboBox(tab);
    cbAno->setObjectName(QStringLiteral("cbAno"));
    f->addRow(QStringLiteral("Mês"), cbMes);
    f->addRow(QStringLiteral("Ano"), cbAno);
    pgcPeriodo->addTab(tab, QStringLiteral("Selecionar"));
    btnOk = new QPushButton(QStringLiteral("OK - F12"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press one of them. With both switched off, the period is confirmed by a click on OK or by
    // F12.
    btnOk->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcPeriodo);
    l->addLayout(botoes);
    // OK and F12 both go through btnOkClick and not straight to accept, so neither can skip the
    // checks for an empty month or year.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] { btnOkClick(); });
    resize(300, 160);
}

// Gives the source of today's date as a reference to one static function object, so assigning to
// it changes the date for every later period dialog in the process. Whatever is assigned must be
// callable, since an empty std::function throws when FormShow calls it.
std::function<QDate()>& TfrmApuracaoSPEDFiscalPeriodo::Hoje()
{
    static std::function<QDate()> f = [] { return QDate::currentDate(); };
    return f;
}

// The defaults are set on showing and not in the constructor, so a dialog object that is shown
// again starts from the current month and not from its earlier choice.
void TfrmApuracaoSPEDFiscalPeriodo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmApuracaoSPEDFiscalPeriodo::FormShow()
{
    // The first pair of parentheses fetches the function, the second calls it. The date is read
    // once, so the month and year come from the same day even if midnight passes in between.
    const QDate hoje = Hoje()();
    cbAno->clear();
    // Offers thirty years, from 15 back to 14 ahead: with today in 2024 the list runs from 2009 to
    // 2038. Clearing it first keeps a second showing from doubling the entries.
    for (int a = hoje.year() - 15; a <= hoje.year() + 14; ++a)
        cbAno->addItem(QString::number(a));
    // The combo box is not editable, so setting the text selects the matching item and does
    // nothing if there is none. It therefore has to come after the list is filled.
    cbAno->setCurrentText(QString::number(hoje.year()));
    // QDate counts months from 1 and the combo box from 0, so March, month 3, is index 2.
    cbMes->setCurrentIndex(hoje.month() - 1);
}

// A combo box with no selection gives an empty text. In that case a warning is shown and the
// return leaves the dialog open for another try; the month is checked first, so one warning
// appears at a time.
void TfrmApuracaoSPEDFiscalPeriodo::btnOkClick()
{
    if (cbMes->currentText().isEmpty()) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("O mês é de preenchimento obrigatório."));
        return;
    }
    if (cbAno->currentText().isEmpty()) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("O ano é de preenchimento obrigatório."));
        return;
    }
    accept();
}

// --- the screen --------------------------------------------------------------------------------------

std::function<bool(QWidget*, int&, int&)>& TfrmApuracaoSPEDFiscal::EscolherPeriodo()
{
    // The default way to ask for a period, replaceable by assigning to the returned reference. A
    // replacement has to keep the same contract: return false on cancel, leaving mes and ano
    // alone, or return true with mes as a zero-based index (January is 0) and ano as the full
    // year.
    static std::function<bool(QWidget*, int&, int&)> f = [](QWidget* dono, int& mes, int& ano) {
        TfrmApuracaoSPEDFiscalPeriodo d(dono);
        if (d.exec() != QDialog::Accepted)
            return false;
        mes = d.cbMes->currentIndex();
        ano = d.cbAno->currentText().toInt();
        return true;
    };
    return f;
}

// Builds one page of captions and amount boxes in two passes: the first finds the widest caption,
// the second pads the others to it and creates the widgets. The page has no parent when returned;
// adding it to a tab widget gives it an owner.
QWidget* TfrmApuracaoSPEDFiscal::PaginaValores(const std::vector<std::pair<const char*, const char*>>& linhas)
{
    auto* pagina = new QWidget;
    auto* g = new QGridLayout(pagina);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    QStringList textos;
    int largura = 0;
    const QFontMetrics fm(pagina->font());
    for (const auto& [campo, rotulo] : linhas) {
        textos << QString::fromUtf8(rotulo);
        largura = std::max(largura, fm.horizontalAdvance(textos.back()));
    }
    // Reserves room after the widest caption for its space, a run of dots and the colon, so that
    // even the longest line shows a leader.
    largura += fm.horizontalAdvance(QStringLiteral(" ..........:"));
    int linha = 0;
    for (const auto& [campo, rotulo] : linhas) {
        // The dotted leader runs every label out to the same width before its colon.
        QString t = textos.at(linha) + QLatin1Char(' ');
        // Each test measures the text with one more dot and the colon already added, so the
        // finished label never passes the common width. If every character were 6 pixels wide and
        // the longest caption had 50, the limit would be 50 × 6 + 12 × 6 = 372, and every label
        // would end at 62 characters. In a proportional font the ends may differ by less than one
        // dot.
        while (fm.horizontalAdvance(t + QStringLiteral(".:")) <= largura)
            t += QLatin1Char('.');
        t += QLatin1Char(':');
        auto* l = new QLabel(t, pagina);
        l->setObjectName(QStringLiteral("lbl") + QLatin1String(campo));
        auto* e = new QLineEdit(pagina);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(campo));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(150);
        // Zero stands in the box until MostrarValores first runs, which happens only after a valid
        // period is chosen.
        e->setText(TextoMoeda(0));
        l->setBuddy(e);
        g->addWidget(l, linha, 0);
        g->addWidget(e, linha, 1);
        // Registers the box for MostrarValores. The map only points to it; the page owns the
        // widget.
        Valores[QLatin1String(campo)] = e;
        ++linha;
    }
    // Column 2 and the row after the last line hold nothing and take up all spare space, which
    // keeps the captions and boxes together at the top left.
    g->setColumnStretch(2, 1);
    g->setRowStretch(linha, 1);
    return pagina;
}

TfrmApuracaoSPEDFiscal::TfrmApuracaoSPEDFiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmApuracaoSPEDFiscal"));
    setWindowTitle(QStringLiteral("Apuração de Impostos - SPED Fiscal"));
    // Has to exist before any grid is built, because the lists and the ST grid are bound to its
    // datasets. As a child of the screen it is destroyed with it.
    apuracao_ = new zel::sped::TApuracaoSPEDFiscal(this);
    auto& pesquisa = DMPesquisaFiscal();

    // Top strip.
    auto* topo = new QHBoxLayout;
    auto* lblReferencia = new QLabel(QStringLiteral("Referência:"), this);
    edtReferencia = new QLineEdit(this);
    edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    edtReferencia->setReadOnly(true);
    QFont negrito = edtReferencia->font();
    negrito.setBold(true);
    edtReferencia->setFont(negrito);
    edtReferencia->setFixedWidth(180);
    lblReferencia->setBuddy(edtReferencia);
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setAutoDefault(false);
    topo->addWidget(lblReferencia);
    topo->addWidget(edtReferencia);
    topo->addWidget(btnSelecionar);
    topo->addStretch();

    // The parent given here only holds until addTab, which moves the inner tab widget into the
    // outer one.
    auto abas = [](QWidget* pai, const char* nome) {
        auto* t = new QTabWidget(pai);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    pgcPrincipal = abas(this, "pgcPrincipal");
    pgcICMS = abas(pgcPrincipal, "pgcICMS");
    pgcNormal = abas(pgcICMS, "pgcNormal");
    pgcST = abas(pgcICMS, "pgcST");
    pgcIPI = abas(pgcPrincipal, "pgcIPI");
    pgcPrincipal->addTab(pgcICMS, QStringLiteral("ICMS"));
    pgcPrincipal->addTab(pgcIPI, QStringLiteral("IPI"));
    pgcICMS->addTab(pgcNormal, QStringLiteral("Normal"));
    pgcICMS->addTab(pgcST, QStringLiteral("Substituição Tributária"));

    // Adds one record list as a tab, wires its three buttons and remembers the page in Paginas.
    // The order of the calls is the order of the tabs. The outer lambda may capture by reference
    // because it is used only inside the constructor, but the button handlers run later and so
    // copy the list identifier.
    auto lista = [&](QTabWidget* aba, TListaApuracao l, const QString& titulo, const QString& nome,
                     const QList<GridColumn>& colunas) {
        auto p = zel::sped::telas::CriarPaginaRegistros(aba, nome, apuracao_->Lista(l), colunas);
        aba->addTab(p.pagina, titulo);
        connect(p.btnNovo, &QToolButton::clicked, this, Seguro([this, l] { Novo(l); }));
        connect(p.btnEditar, &QToolButton::clicked, this, Seguro([this, l] { Editar(l); }));
        connect(p.btnExcluir, &QToolButton::clicked, this, Seguro([this, l] { Excluir(l); }));
        Paginas[l] = p;
    };

    // ICMS, own operations.
    pgcNormal->addTab(PaginaValores(kLinhasICMS), QStringLiteral("Apuração"));
    // The argument of ColunasAuditoria is the field prefix of the table, which does not always
    // follow the record name: E110, E111 and E116 use E10_, E11_ and E16_, while the ST and IPI
    // lists use the full name, such as E210_.
    lista(pgcNormal, TListaApuracao::E110, QStringLiteral("Saldo Credor Anterior"), QStringLiteral("E110"),
          QList<GridColumn>{{"E10_ID", "Código", 70}, {"E10_ANO", "Ano", 60}, {"E10_MES", "Mês", 50},
                            {"E10_VALOR", "Valor", 120}} +
              ColunasAuditoria(QStringLiteral("E10_")));
    lista(pgcNormal, TListaApuracao::E111, QStringLiteral("Ajuste/Benefício/Incentivo"), QStringLiteral("E111"),
          QList<GridColumn>{{"E11_ID", "Código", 70},
                            {"E11_DESCRICAO", "Descrição", 220},
                            {"E11_VALOR", "Valor", 110},
                            {"AAI_CODIGO", "Código do Ajuste", 110},
                            {"AAI_DESCRICAO", "Descrição do Ajuste", 260}} +
              ColunasAuditoria(QStringLiteral("E11_")));
    lista(pgcNormal, TListaApuracao::E116, QStringLiteral("ICMS Recolhido ou a Recolher"), QStringLiteral("E116"),
          QList<GridColumn>{{"E16_ID", "Código", 70},
                            {"SIR_CODIGO", "Obrigação a Recolher", 130},
                            {"SIR_DESCRICAO", "Descrição", 220},
                            {"E16_VL_OR", "Valor", 110},
                            {"E16_DT_VCTO", "Vencimento", 90},
                            {"E16_COD_REC", "Código da Receita", 120},
                            {"E16_NUM_PROC", "Número do Processo", 120},
                            {"E16_IND_PROC", "Origem do Processo", 110},
                            {"E16_PROC", "Processo", 150},
                            {"E16_TXT_COMPL", "Texto Complementar", 150},
                            {"E16_MES_REF", "Referência", 80}} +
              ColunasAuditoria(QStringLiteral("E16_")));

    // ICMS-ST, one assessment per state.
    auto* paginaST = new QWidget(pgcST);
    auto* lst = new QVBoxLayout(paginaST);
    lst->setContentsMargins(4, 4, 4, 4);
    grdApuracaoST = new zel::ui::DBGrid(paginaST);
    grdApuracaoST->setObjectName(QStringLiteral("grdApuracaoST"));
    // The replacement header goes in before the settings below, which act on whatever header the
    // grid has at that moment; set earlier, they would be lost with the old one.
    grdApuracaoST->setHorizontalHeader(zel::sped::telas::CabecalhoQuebrado(grdApuracaoST));
    // This grid follows cdsE210 of the assessment, so selecting a row here moves the dataset's
    // current record, and the handler connected at the end of the constructor reacts to that.
    grdApuracaoST->bind(apuracao_->cdsE210, colunasST());
    // Keeps the last column at its own width, and the next call lets the user drag the column
    // borders.
    grdApuracaoST->horizontalHeader()->setStretchLastSection(false);
    grdApuracaoST->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lst->addWidget(grdApuracaoST);
    pgcST->addTab(paginaST, QStringLiteral("Apuração"));
    lista(pgcST, TListaApuracao::E210, QStringLiteral("Saldo de Crédito Anterior"), QStringLiteral("E210"),
          QList<GridColumn>{{"E210_ID", "Código", 70}, {"E210_UF", "UF", 40}, {"E210_VALOR", "Valor", 120}} +
              ColunasAuditoria(QStringLiteral("E210_")));
    lista(pgcST, TListaApuracao::E220, QStringLiteral("Ajuste/Benefício/Incentivo"), QStringLiteral("E220"),
          QList<GridColumn>{{"E220_ID", "Código", 70},
                            {"E220_UF", "UF", 40},
                            {"E220_ANO", "Ano", 50},
                            {"E220_MES", "Mês", 40},
                            {"AAI_CODIGO", "Código do Ajuste", 110},
                            {"AAI_DESCRICAO", "Descrição do Ajuste", 220},
                            {"E220_DESCRICAO_COMPLEMENTAR", "Descrição Complementar", 200},
                            {"E220_VALOR", "Valor", 110}} +
              ColunasAuditoria(QStringLiteral("E220_")));
    lista(pgcST, TListaApuracao::E250, QStringLiteral("ICMS Recolhido ou a Recolher"), QStringLiteral("E250"),
          QList<GridColumn>{{"E250_ID", "Código", 70},
                            {"E250_UF", "UF", 40},
                            {"E250_ANO", "Ano", 50},
                            {"E250_MES", "Mês", 40},
                            {"E250_SIR_ID", "Id. Receita", 80},
                            {"SIR_CODIGO", "Obrigação a Recolher", 130},
                            {"SIR_DESCRICAO", "Descrição", 200},
                            {"E250_VALOR", "Valor", 110},
                            {"E250_DATA_VENCIMENTO", "Vencimento", 90},
                            {"E250_CODIGO_RECEITA", "Código da Receita", 120},
                            {"E250_NUMERO_PROCESSO", "Número do Processo", 120},
                            {"E250_ORIGEM_PROCESSO", "Origem do Processo", 110},
                            {"E250_PROCESSO", "Processo", 150},
                            {"E250_TEXTO_COMPLEMENTAR", "Texto Complementar", 150},
                            {"E250_MES_REFERENCIA", "Referência", 80}} +
              ColunasAuditoria(QStringLiteral("E250_")));

    // IPI.
    auto* paginaConsolidado = new QWidget(pgcIPI);
    auto* lc = new QVBoxLayout(paginaConsolidado);
    lc->setContentsMargins(4, 4, 4, 4);
    grdE510Consolidado = new zel::ui::DBGrid(paginaConsolidado);
    grdE510Consolidado->setObjectName(QStringLiteral("grdE510Consolidado"));
    // The consolidated IPI rows come from the shared search module's dataset and not from the
    // assessment object, unlike the other grids on this screen.
    grdE510Consolidado->bind(pesquisa.cdsE510, {{"CFOP", "CFOP", 80},
                                                {"CST_IPI", "CST IPI", 80},
                                                {"VL_CONT_IPI", "Valor Contábil", 130},
                                                {"VL_BC_IPI", "Base de Cálculo", 130},
                                                {"VL_IPI", "Valor IPI", 130}});
    lc->addWidget(grdE510Consolidado);
    pgcIPI->addTab(paginaConsolidado, QStringLiteral("Apuração - Consolidado"));
    // The second call adds the IPI boxes to Valores beside the ICMS ones. Both pages must be built
    // before MostrarValores runs, since it writes to all the boxes in one pass.
    pgcIPI->addTab(PaginaValores(kLinhasIPI), QStringLiteral("Apuração"));
    lista(pgcIPI, TListaApuracao::E510, QStringLiteral("Saldo Anterior"), QStringLiteral("E510"),
          QList<GridColumn>{{"E510_ID", "Código", 70}, {"E510_MES", "Mês", 50}, {"E510_ANO", "Ano", 60},
                            {"E510_VALOR", "Valor", 120}} +
              ColunasAuditoria(QStringLiteral("E510_")));
    lista(pgcIPI, TListaApuracao::E530, QStringLiteral("Ajuste"), QStringLiteral("E530"),
          QList<GridColumn>{{"E530_ID", "Código", 60},
                            {"E530_ANO", "Ano", 50},
                            {"E530_MES", "Mês", 40},
                            {"E530_IND_AJ", "Indicador de Ajuste", 110},
                            {"E530_VL_AJ", "Valor Ajuste", 110},
                            {"E530_AIP_ID", "Identificador Ajuste", 110},
                            {"AIP_CODIGO", "Código Ajuste", 90},
                            {"AIP_DETALHAMENTO", "Ajuste Detalhado", 220},
                            {"E530_IND_DOC", "Identificador Documento", 140},
                            {"E530_NUM_DOC", "Número Documento", 120},
                            {"E530_DESCR_AJ", "Descrição Ajuste", 200}} +
              ColunasAuditoria(QStringLiteral("E530_")));

    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(pgcPrincipal, 1);

    connect(btnSelecionar, &QPushButton::clicked, this, Seguro([this] { btnSelecionarClick(); }));
    // Another state chosen in the ST grid shows its adjustments and obligations.
    connect(apuracao_->cdsE210, &DataSet::recordChanged, this, [this] {
        // A record change during an insert or edit does not reload the lists. Seguro returns a
        // callable, so here it is invoked at once by the trailing parentheses, whereas the buttons
        // hand it to connect.
        if (!apuracao_->cdsE210->editing())
            Seguro([this] { apuracao_->CarregarListasST(); })();
    });
    resize(1180, 640);
}

void TfrmApuracaoSPEDFiscal::btnSelecionarClick()
{
    int mes = -1, ano = 0;
    // On cancel nothing is touched, and the period already on screen stays with its figures.
    if (!EscolherPeriodo()(this, mes, ano))
        return;
    Selecionar(mes, ano);
}

// Loads a period given as a zero-based month index and a full year. Validity is tested before
// anything changes, so an invalid period leaves the heading, figures and lists as they were.
void TfrmApuracaoSPEDFiscal::Selecionar(int IndiceMes, int Ano)
{
    const zel::sped::TPeriodoApuracao p = zel::sped::PeriodoApuracao(IndiceMes, Ano);
    if (!p.valido())
        return;
    edtReferencia->setText(p.Referencia);
    try {
        apuracao_->Selecionar(IndiceMes, Ano);
    } catch (...) {
        // The heading already names the new period when a load fails. Refreshing the boxes here
        // makes them show what the assessment object holds at that point, not text left from the
        // previous period, and the bare throw then passes the same exception on to the caller.
        MostrarValores();
        throw;
    }
    MostrarValores();
}

// Copies the 14 ICMS and 7 IPI totals into their boxes. The figures are only formatted here, never
// computed, so it can be called again at any time after the constructor has built both pages.
void TfrmApuracaoSPEDFiscal::MostrarValores()
{
    const auto& i = apuracao_->ICMS;
    const auto& p = apuracao_->IPI;
    const std::pair<const char*, double> valores[] = {
        {"VL_TOT_DEBITOS", i.VL_TOT_DEBITOS},
        {"VL_AJ_DEBITOS", i.VL_AJ_DEBITOS},
        {"VL_TOT_AJ_DEBITOS", i.VL_TOT_AJ_DEBITOS},
        {"VL_ESTORNOS_CRED", i.VL_ESTORNOS_CRED},
        {"VL_TOT_CREDITOS", i.VL_TOT_CREDITOS},
        {"VL_AJ_CREDITOS", i.VL_AJ_CREDITOS},
        {"VL_TOT_AJ_CREDITOS", i.VL_TOT_AJ_CREDITOS},
        {"VL_ESTORNOS_DEB", i.VL_ESTORNOS_DEB},
        {"VL_SLD_CREDOR_ANT", i.VL_SLD_CREDOR_ANT},
        {"VL_SLD_APURADO", i.VL_SLD_APURADO},
        {"VL_TOT_DED", i.VL_TOT_DED},
        {"VL_ICMS_RECOLHER", i.VL_ICMS_RECOLHER},
        {"VL_SLD_CREDOR_TRANSPORTAR", i.VL_SLD_CREDOR_TRANSPORTAR},
        {"DEB_ESP", i.DEB_ESP},
        {"VL_SD_ANT_IPI", p.VL_SD_ANT_IPI},
        {"VL_DEB_IPI", p.VL_DEB_IPI},
        {"VL_CRED_IPI", p.VL_CRED_IPI},
        {"VL_OD_IPI", p.VL_OD_IPI},
        {"VL_OC_IPI", p.VL_OC_IPI},
        {"VL_SC_IPI", p.VL_SC_IPI},
        {"VL_SD_IPI", p.VL_SD_IPI},
    };
    // The lookup assumes that every name above has a line in kLinhasICMS or kLinhasIPI. A name
    // without one has no box, and the call would go through a null pointer, so a new total needs
    // an entry in both places.
    for (const auto& [c, v] : valores)
        Valores[QLatin1String(c)]->setText(TextoMoeda(v));
}

// Runs the editor for one list and reloads that list afterwards. The caller must already have
// prepared the row, because the editor opens on the dataset as it finds it; Novo and Editar do so
// first.
void TfrmApuracaoSPEDFiscal::ExibirEditor(TListaApuracao l)
{
    std::unique_ptr<QDialog> d;
    // There is no default branch, so a list added to TListaApuracao needs its own case here, or d
    // stays null when it reaches the call below.
    switch (l) {
    case TListaApuracao::E110: d = std::make_unique<TfrmManutencaoE110>(this); break;
    case TListaApuracao::E111: d = std::make_unique<TfrmManutencaoE111>(this); break;
    case TListaApuracao::E116: d = std::make_unique<TfrmManutencaoE116>(this); break;
    case TListaApuracao::E210: d = std::make_unique<TfrmManutencaoE210>(this); break;
    case TListaApuracao::E220: d = std::make_unique<TfrmManutencaoE220>(this); break;
    case TListaApuracao::E250: d = std::make_unique<TfrmManutencaoE250>(this); break;
    case TListaApuracao::E510: d = std::make_unique<TfrmManutencaoE510>(this); break;
    case TListaApuracao::E530: d = std::make_unique<TfrmManutencaoE530>(this); break;
    }
    // Fetches the function that shows an editor and calls it. It must not return before the editor
    // is closed, since the steps below cancel what was left open and then destroy the dialog.
    zel::sped::telas::ExibirEditorApuracao()(d.get());
    // A row left in insert or edit (the editor closed some other way) is not kept half done.
    if (auto* base = qobject_cast<TfrmManutencaoBase*>(d.get()))
        if (base->DsPrincipal && base->DsPrincipal->editing())
            base->DsPrincipal->cancel();
    // Destroys the editor before the reload; otherwise it and its data-bound controls would live
    // until the end of the function.
    d.reset();
    // The reload happens whether the user saved or gave up, because the editor's result is not
    // examined.
    apuracao_->RecarregarLista(l);
}

// When the preparation returns false there is no row to edit, so no editor is opened and the list
// is not reloaded.
void TfrmApuracaoSPEDFiscal::Novo(TListaApuracao l)
{
    if (apuracao_->PrepararNovo(l))
        ExibirEditor(l);
}

// Works like Novo but on an existing row, with the same rule that a false result ends the action
// quietly.
void TfrmApuracaoSPEDFiscal::Editar(TListaApuracao l)
{
    if (apuracao_->PrepararEdicao(l))
        ExibirEditor(l);
}

// No editor is involved, so ExibirEditor and its reload are bypassed; everything about the
// deletion is left to the assessment object.
void TfrmApuracaoSPEDFiscal::Excluir(TListaApuracao l)
{
    apuracao_->Excluir(l);
}

// Entry point for opening the screen. Ownership of the new screen passes to ExibirELiberar through
// the unique_ptr, so the caller keeps no pointer to it.
void ShowApuracaoSPEDFiscal(QWidget* Janela)
{
    zel::ui::ExibirELiberar(std::make_unique<TfrmApuracaoSPEDFiscal>(Janela));
}
