#include "financial/forms/frm_categoria_extrato.h"

#include "financial/relatorios_financeiro.h"

#include "app/formatacao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;
using namespace zel::financeiro::tela;

TFrm_Categoria_Extrato::TFrm_Categoria_Extrato(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Categoria_Extrato"), QStringLiteral("Extrato"), parent)
{
    auto* lData = new QFormLayout;
    Edit_De = new zel::ui::DateEdit;
    Edit_Ate = new zel::ui::DateEdit;
    Edit_De->setObjectName(QStringLiteral("Edit_De"));
    Edit_Ate->setObjectName(QStringLiteral("Edit_Ate"));
    lData->addRow(QStringLiteral("De:"), Edit_De);
    lData->addRow(QStringLiteral("Até:"), Edit_Ate);
    painel(NovoPainel(QStringLiteral("Data"), lData, false));
    auto* lConta = new QVBoxLayout;
    Cmb_Conta = new QComboBox;
    Cmb_Conta->setObjectName(QStringLiteral("Cmb_Conta"));
    lConta->addWidget(Cmb_Conta);
    painel(NovoPainel(QStringLiteral("Conta"), lConta, false));
    Btn_Filtra = botaoFiltro("Btn_Filtra", QStringLiteral("Filtra"));
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatório"));
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    // The two middle titles are crossed with their columns: "Crédito" shows what came in (debito).
    arvore({QStringLiteral("Data"), QStringLiteral("Descrição"), QStringLiteral("Crédito"), QStringLiteral("Débito"),
            QStringLiteral("Saldo")},
           {}, false);
    VTT->setRootIsDecorated(false);
    VTT->setColumnWidth(1, 320);
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Iniciar(); });
    connect(Btn_Filtra, &QPushButton::clicked, this, [this] { Filtrar(); });
    Iniciar();
}

void TFrm_Categoria_Extrato::onClose() { VTT->clear(); }

void TFrm_Categoria_Extrato::Iniciar()
{
    titulo_ = QStringLiteral("Extrato");
    try {
        CarregarCombo(Cmb_Conta, QStringLiteral("SELECT id, nome FROM conta ORDER BY nome"));
    } catch (const std::exception&) {
    }
    Edit_De->setDate(QDate::currentDate());
    Edit_Ate->setDate(QDate::currentDate());
}

bool TFrm_Categoria_Extrato::Filtrar()
{
    const ConsultaExtrato c = MontarFiltroExtrato(Edit_De->text(), Edit_Ate->text(),
                                                  Cmb_Conta->currentIndex() >= 0 ? Cmb_Conta->currentData().toInt() : 0);
    if (!c.ok) {
        if (!c.mensagem.isEmpty())
            zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    linhas_ = CarregarExtrato(c);
    VTT->clear();
    auto num = [](double v) { return v ? FloatToMoeda(v) : QString(); };
    for (const LinhaExtrato& l : linhas_) {
        auto* it = new QTreeWidgetItem(VTT);
        it->setText(0, l.data.toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(1, l.numero_banco);
        it->setText(2, num(l.debito));
        it->setText(3, num(l.credito));
        it->setText(4, FloatToMoeda(l.saldo));
        for (int c2 = 2; c2 <= 4; ++c2)
            it->setTextAlignment(c2, Qt::AlignRight | Qt::AlignVCenter);
    }
    return true;
}

bool TFrm_Categoria_Extrato::Relatorio()
{
    if (!Filtrar())
        return false;
    const int conta = Cmb_Conta->currentIndex() >= 0 ? Cmb_Conta->currentData().toInt() : 0;
    const ConsultaExtrato c = MontarFiltroExtrato(Edit_De->text(), Edit_Ate->text(), conta);
    SaidaRelatorio()(GerarRelatorioExtrato(c, Cmb_Conta->currentText(), Edit_De->text(), Edit_Ate->text()), this);
    return true;
}
