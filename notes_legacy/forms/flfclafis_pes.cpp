/*
 * Lets the user search the NCM table by description or code and pick one row. Applying builds a
 * query from the chosen column and the typed text and shows the rows in the grid; selecting copies
 * the current row into retorno and desc_retorno and then closes the dialog. The query lives only
 * while the window is open, because closing the window closes it too.
 */
#include "notes_legacy/forms/flfclafis_pes.h"

#include "app/config/pesquisa_sql.h"
#include "registrations/parties/forms/protegido.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;

Tflfclafis_pes::Tflfclafis_pes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("flfclafis_pes"));
    setWindowTitle(QStringLiteral("Pesquisa de NCM"));
    // Closing also deletes the dialog, so a caller has to take retorno and desc_retorno before
    // that deletion happens.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    procura = new QLineEdit(this);
    procura->setObjectName(QStringLiteral("procura"));
    ordem = new QComboBox(this);
    ordem->setObjectName(QStringLiteral("ordem"));
    ordem->addItems({QStringLiteral("Descrição"), QStringLiteral("Código")});
    Btn_Aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    Btn_Aplicar->setObjectName(QStringLiteral("Btn_Aplicar"));
    topo->addWidget(procura, 1);
    topo->addWidget(ordem);
    topo->addWidget(Btn_Aplicar);
    v->addLayout(topo);
    qry_pesquisa = new DataSet(this);
    DBGrid1 = new zel::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(qry_pesquisa, {{QStringLiteral("codigo"), QStringLiteral("Código"), 90},
                                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), 230},
                                 {QStringLiteral("unidade_padrao"), QStringLiteral("Unidade DIPI"), 100},
                                 {QStringLiteral("perc_icms"), QStringLiteral("Alíq. ICMS (%)"), 112},
                                 {QStringLiteral("incentivo_ipi"), QStringLiteral("Isenção IPI?"), 100},
                                 {QStringLiteral("perc_ipi"), QStringLiteral("Alíq. IPI (%)"), 100},
                                 {QStringLiteral("perc_red_icms"), QStringLiteral("Red. base ICMS (%)"), 145}});
    v->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Btn_Selecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    Btn_Selecionar->setObjectName(QStringLiteral("Btn_Selecionar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    botoes->addWidget(Btn_Selecionar);
    botoes->addWidget(Btn_Cancelar);
    v->addLayout(botoes);
    resize(920, 420);
    connect(Btn_Aplicar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_AplicarClick(); }); });
    connect(Btn_Selecionar, &QPushButton::clicked, this, [this] { Btn_SelecionarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { close(); });
}

void Tflfclafis_pes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each showing goes back to ordering by description; the text left in procura is not cleared.
    ordem->setCurrentIndex(0);
    procura->setFocus();
}

void Tflfclafis_pes::Btn_AplicarClick()
{
    // The order is one of the two fixed columns; the typed text is a bound, literal pattern.
    const bool porCodigo = ordem->currentIndex() == 1;
    // Index 1 is "Código"; anything else, including -1 for no choice, falls back to the
    // description. The same column is used for the filter and for the sort.
    const QString coluna = porCodigo ? QStringLiteral("codigo") : QStringLiteral("descricao");
    // The previous result and its parameter are dropped before the new SQL goes in, so a second
    // search starts from a clean query.
    qry_pesquisa->close();
    qry_pesquisa->clearParams();
    qry_pesquisa->setSql(QStringLiteral("SELECT codigo, descricao, unidade_padrao, perc_icms, incentivo_ipi, "
                                        "perc_red_icms, perc_ipi FROM nf_ncm WHERE UPPER(%1) LIKE :p ESCAPE '\\\\' "
                                        "ORDER BY %1")
                             .arg(coluna));
    // Both sides are upper-cased, so typing "aço" is compared as "AÇO" and the search ignores case
    // as far as the database's UPPER does.
    qry_pesquisa->setParam(QStringLiteral("p"), PadraoContem(procura->text().toUpper()));
    qry_pesquisa->open();
    DBGrid1->setFocus();
}

// The values must be copied before close(), since closeEvent closes the query they come from. With
// no search made, or one that found nothing, the dialog still closes and retorno stays as it was,
// empty on a new dialog.
void Tflfclafis_pes::Btn_SelecionarClick()
{
    if (qry_pesquisa->active() && !qry_pesquisa->isEmpty()) {
        retorno = qry_pesquisa->field(QStringLiteral("codigo")).asString();
        desc_retorno = qry_pesquisa->field(QStringLiteral("descricao")).asString();
    }
    close();
}

void Tflfclafis_pes::closeEvent(QCloseEvent* e)
{
    qry_pesquisa->close();
    QDialog::closeEvent(e);
}
