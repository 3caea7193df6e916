#include "app/config/forms/frm_calendario.h"

#include "app/config/forms/ao_sair.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/dialogs/dialogs.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString formato = QStringLiteral("dd/MM/yyyy");

} // namespace

Tfrm_calendario::Tfrm_calendario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_calendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto* v = new QVBoxLayout(this);
    calendario = new QCalendarWidget(this);
    calendario->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    v->addWidget(calendario);
    auto* sel = new QPushButton(QStringLiteral("Selecionar data calendário"), this);
    sel->setToolTip(QStringLiteral("Selecionar data marcada no calendário"));
    auto* br = new QPushButton(QStringLiteral("Data em branco"), this);
    auto* h = new QHBoxLayout;
    h->addWidget(sel);
    h->addWidget(br);
    v->addLayout(h);
    auto* g = new QGroupBox(QStringLiteral("Cálculo de datas"), this);
    auto* f = new QFormLayout(g);
    auto caixa = [&](QLineEdit*& e, const char* nome, const QString& rotulo, bool mascara, const QString& dica) {
        e = new QLineEdit(g);
        e->setObjectName(QLatin1String(nome));
        if (mascara)
            e->setInputMask(QStringLiteral("99/99/0099"));
        auto* linha = new QHBoxLayout;
        linha->addWidget(e);
        if (!dica.isEmpty()) {
            auto* b = new QPushButton(QStringLiteral("Selecionar"), g);
            b->setToolTip(dica);
            connect(b, &QPushButton::clicked, this, [this, e] { SelecionarDataClick(e); });
            linha->addWidget(b);
        }
        f->addRow(rotulo, linha);
    };
    caixa(data_ini, "data_ini", QStringLiteral("Data inicial"), true, QStringLiteral("Selecionar data inicial"));
    caixa(num_dias, "num_dias", QStringLiteral("#Dias"), false, {});
    caixa(data_fim, "data_fim", QStringLiteral("Data final"), true, QStringLiteral("selecionar data final"));
    v->addWidget(g);
    connect(sel, &QPushButton::clicked, this, [this] { SelecionarCalendarioClick(); });
    connect(br, &QPushButton::clicked, this, [this] { DataEmBrancoClick(); });
    AoSair(data_ini, [this] { data_iniExit(); });
    AoSair(data_fim, [this] { data_fimExit(); });
    AoSair(num_dias, [this] { num_diasExit(); });
    FormShow();
}

void Tfrm_calendario::FormShow()
{
    branco = false;
    calendario->setSelectedDate(QDate::currentDate());
    data_sel.clear();
}

void Tfrm_calendario::SelecionarCalendarioClick()
{
    data_sel = calendario->selectedDate().toString(formato);
    close();
}

void Tfrm_calendario::DataEmBrancoClick()
{
    branco = true;
    close();
}

void Tfrm_calendario::SelecionarDataClick(QLineEdit* caixa)
{
    if (!data(caixa).isValid()) {
        zel::ui::Dialogs::instance().error(QStringLiteral("Data inválida (") + caixa->text() + QLatin1Char(')'));
        return;
    }
    data_sel = caixa->text();
    close();
}

bool Tfrm_calendario::vazia(const QLineEdit* e)
{
    // The mask's blank text "  /  /    " counts as empty.
    return e->text().remove(QLatin1Char('/')).trimmed().isEmpty();
}

QDate Tfrm_calendario::data(const QLineEdit* e) { return QDate::fromString(e->text(), formato); }

void Tfrm_calendario::data_iniExit()
{
    if (vazia(data_ini) || !data(data_ini).isValid())
        return;
    if (!num_dias->text().trimmed().isEmpty())
        data_fim->setText(data(data_ini).addDays(num_dias->text().toInt()).toString(formato));
    if (!vazia(data_fim) && data(data_fim).isValid())
        num_dias->setText(QString::number(data(data_ini).daysTo(data(data_fim))));
}

void Tfrm_calendario::data_fimExit()
{
    if (vazia(data_fim) || !data(data_fim).isValid())
        return;
    if (!num_dias->text().trimmed().isEmpty())
        data_ini->setText(data(data_fim).addDays(-num_dias->text().toInt()).toString(formato));
    if (!vazia(data_ini) && data(data_ini).isValid())
        num_dias->setText(QString::number(data(data_ini).daysTo(data(data_fim))));
}

void Tfrm_calendario::num_diasExit()
{
    if (num_dias->text().trimmed().isEmpty())
        return;
    const int dias = num_dias->text().toInt();
    if (vazia(data_ini) && !vazia(data_fim) && data(data_fim).isValid())
        data_ini->setText(data(data_fim).addDays(-dias).toString(formato));
    if (!vazia(data_ini) && data(data_ini).isValid())
        data_fim->setText(data(data_ini).addDays(dias).toString(formato));
}

QString chama_calendario()
{
    Tfrm_calendario f;
    zel::ui::Exibir(&f);
    return f.branco ? QString() : f.data_sel;
}

Tffacadnot_obs::Tffacadnot_obs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tffacadnot_obs"));
    setWindowTitle(QStringLiteral("Observações do pedido para o faturamento"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    pedido = new QLineEdit(this);
    pedido->setReadOnly(true);
    f->addRow(QStringLiteral("Pedido de venda:"), pedido);
    v->addLayout(f);
    descricao_fat = new QPlainTextEdit(this);
    descricao_fat->setObjectName(QStringLiteral("descricao_fat"));
    descricao_fat->setReadOnly(true);
    v->addWidget(descricao_fat);
    b_sair = new QPushButton(QStringLiteral("&Sair"), this);
    b_sair->setToolTip(QStringLiteral("Sair da rotina"));
    v->addWidget(b_sair);
    connect(b_sair, &QPushButton::clicked, this, &QDialog::close);
}
