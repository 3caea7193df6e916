/*
 * Builds the search window in which the user picks a supplier or a customer. Btn_PesquisarClick
 * fills CDS_Pesquisa, which the grid shows; Btn_SelecionarClick copies the current row into the
 * public result fields and accepts, and Btn_CancelarClick rejects. The base class does this work
 * for the party type it is given. The supplier version adds a preselected search kind and a length
 * limit per kind.
 */
#include "registrations/parties/forms/fcpcadfor_pes.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/parties/pesquisa_participantes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPesquisaParticipanteLegada::TPesquisaParticipanteLegada(const QString& caption, const QString& tipo, QWidget* parent)
    : QDialog(parent), tipo_(tipo)
{
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    ordem = new QComboBox(this);
    ordem->setObjectName(QStringLiteral("ordem"));
    ordem->addItems({QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ/CPF"),
                     QStringLiteral("Código")});
    // Nothing is chosen yet: the customer search opens this way, and -1 goes to the query if the
    // user picks no kind.
    ordem->setCurrentIndex(-1);
    procura = new QLineEdit(this);
    procura->setObjectName(QStringLiteral("procura"));
    Btn_Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    Btn_Pesquisar->setObjectName(QStringLiteral("Btn_Pesquisar"));
    topo->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    topo->addWidget(ordem);
    topo->addWidget(new QLabel(QStringLiteral("Perquisa"), this));
    topo->addWidget(procura, 1);
    topo->addWidget(Btn_Pesquisar);
    v->addLayout(topo);
    CDS_Pesquisa = new zel::db::DataSet(this);
    DBGrid1 = new zel::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito do mouse para visualizar as observações do fornecedor"));
    DBGrid1->bind(CDS_Pesquisa, {{QStringLiteral("id"), QStringLiteral("Código"), 60},
                                 {QStringLiteral("empresa"), QStringLiteral("Razão social"), 220},
                                 {QStringLiteral("nome"), QStringLiteral("Nome fantasia"), 200},
                                 {QStringLiteral("cnpj_cpf"), QStringLiteral("CNPJ/CPF"), 130}});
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
    connect(Btn_Pesquisar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_PesquisarClick(); }); });
    connect(Btn_Selecionar, &QPushButton::clicked, this, [this] { Btn_SelecionarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
}

void TPesquisaParticipanteLegada::Btn_PesquisarClick()
{
    // The position in the list is what the query receives, so reordering the entries changes what
    // is searched; 3 is "Código".
    const int o = ordem->currentIndex();
    int id = 0;
    if (o == 3) {
        // An empty code box becomes "0", so the search runs with id 0 instead of ending in the
        // message below.
        if (procura->text().isEmpty())
            procura->setText(QStringLiteral("0"));
        bool ok = false;
        id = procura->text().trimmed().toInt(&ok);
        if (!ok) {
            // For text such as "12a" or a lone space the earlier result is closed, so
            // Btn_SelecionarClick cannot hand back a row of the previous search.
            CDS_Pesquisa->close();
            zel::ui::Dialogs::instance().error(QStringLiteral("'%1' não é um valor inteiro válido").arg(procura->text()));
            return;
        }
    }
    participantes::PesquisarParticipantesLegado(*CDS_Pesquisa, tipo_, o, procura->text(), id);
    DBGrid1->setFocus();
}

void TPesquisaParticipanteLegada::Btn_SelecionarClick()
{
    // Without a row the result fields stay as they are, but the dialog still accepts; a caller
    // must therefore test retorno and not the dialog's result.
    if (CDS_Pesquisa->active() && !CDS_Pesquisa->isEmpty()) {
        retorno = CDS_Pesquisa->field(QStringLiteral("id")).asString();
        desc_retorno = CDS_Pesquisa->field(QStringLiteral("empresa")).asString();
        fantasia_retorno = CDS_Pesquisa->field(QStringLiteral("nome")).asString();
        cnpj_retorno = CDS_Pesquisa->field(QStringLiteral("cnpj_cpf")).asString();
    }
    accept();
}

void TPesquisaParticipanteLegada::Btn_CancelarClick() { reject(); }

Tfcpcadfor_pes::Tfcpcadfor_pes(QWidget* parent)
    : TPesquisaParticipanteLegada(QStringLiteral("Pesquisa de fornecedor"), QStringLiteral("fornecedor"), parent)
{
    setObjectName(QStringLiteral("fcpcadfor_pes"));
    // The caller reads the result fields after the window has closed, so closing must not delete
    // the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Connected before the index is set: the step from -1 to 0 then runs ordemChange, which
    // applies the first length limit.
    connect(ordem, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ordemChange(); });
    ordem->setCurrentIndex(0);
}

void Tfcpcadfor_pes::ordemChange()
{
    // Same order as the entries of ordem: choosing "Código" (3) allows 6 characters, and longer
    // text already typed is cut to that.
    static const int tamanhos[] = {50, 20, 18, 6};
    const int i = ordem->currentIndex();
    if (i >= 0 && i < 4)
        procura->setMaxLength(tamanhos[i]);
    procura->setFocus();
}

Tfvecadcli_pes::Tfvecadcli_pes(QWidget* parent)
    : TPesquisaParticipanteLegada(QStringLiteral("fvecadcli_pes"), QStringLiteral("cliente"), parent)
{
    setObjectName(QStringLiteral("fvecadcli_pes"));
}
