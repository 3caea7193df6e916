#include "app/base/forms/frm_manutencao_base.h"

#include "app/base/gravar_manutencao.h"
#include "app/util_excecao.h"
#include "platform/ui/db_controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/enter_as_tab.h"
#include "platform/ui/janela_na_tela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::ui::Dialogs;

TfrmManutencaoBase::TfrmManutencaoBase(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManutencaoBase"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    pgcManutencao = new QTabWidget(this);
    pgcManutencao->setObjectName(QStringLiteral("pgcManutencao"));
    tabSheet1 = new QWidget(pgcManutencao);
    tabSheet1->setObjectName(QStringLiteral("tabSheet1"));
    pgcManutencao->addTab(tabSheet1, QStringLiteral("Manutenção"));
    Panel2 = new QWidget(tabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    (new QVBoxLayout(tabSheet1))->addWidget(Panel2);
    btnOk = new QPushButton(QStringLiteral("Salvar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOk->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    stbManutencao = new QStatusBar(this);
    stbManutencao->setObjectName(QStringLiteral("stbManutencao"));
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(41);
    auto* b = new QHBoxLayout(panel1);
    b->addStretch();
    b->addWidget(btnOk);
    b->addWidget(btnCancelar);
    auto* top = new QVBoxLayout(this);
    // Pages taller than the screen scroll above the buttons, which stay in reach.
    const int rodape = 41 + stbManutencao->sizeHint().height() + 2 * top->contentsMargins().top() +
                       2 * top->spacing();
    top->addWidget(zel::ui::AreaRolavel(pgcManutencao, zel::ui::kAlturaMaximaJanela - rodape, this), 1);
    top->addWidget(panel1);
    top->addWidget(stbManutencao);
    QFont f = font();
    f.setBold(true);
    setFont(f);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
}

void TfrmManutencaoBase::btnOkClick()
{
    try {
        Salvar();
        accept();
    } catch (const zel::ui::SilentAbort&) {
    }
}

void TfrmManutencaoBase::showEvent(QShowEvent* e)
{
    // Never larger than the screen it opens on: the pages scroll instead.
    if (const QRect tela = zel::ui::AreaDaTela()(this); !tela.isEmpty()) {
        const QSize limite = tela.size();
        if (width() > limite.width() || height() > limite.height())
            resize(size().boundedTo(limite).expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(e);
    FormShow();
}

void TfrmManutencaoBase::FormShow()
{
    PrepararManutencao();
    AposExibir();
    inicial_.esquecer();
    if (DsPrincipal)
        inicial_.tirar(*DsPrincipal);
}

bool TfrmManutencaoBase::alterado() const
{
    // Never shown: nothing the user could have typed.
    return DsPrincipal && inicial_.alterado(*DsPrincipal);
}

void TfrmManutencaoBase::FecharComEsc()
{
    zel::ui::EntregarEdicao(this);
    if (!alterado()) {
        Cancelar();
        return;
    }
    const int r = zel::ui::PerguntarSalvarAntesDeSair();
    if (r == zel::ui::BtnYes)
        btnOkClick();
    else if (r == zel::ui::BtnNo)
        Cancelar();
}

QWidget* TfrmManutencaoBase::controleDoCampo(const QString& field) const
{
    for (QWidget* w : findChildren<QWidget*>()) {
        QString name;
        if (auto* e = qobject_cast<zel::ui::DBEdit*>(w))
            name = e->fieldName();
        else if (auto* m = qobject_cast<zel::ui::DBMemo*>(w))
            name = m->fieldName();
        else if (auto* c = qobject_cast<zel::ui::DBCheckBox*>(w))
            name = c->fieldName();
        else if (auto* cb = qobject_cast<zel::ui::DBComboBox*>(w))
            name = cb->fieldName();
        if (!name.isEmpty() && name.compare(field, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void TfrmManutencaoBase::ConfigurarEventosControles()
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<zel::ui::DBEdit*>(w) || qobject_cast<zel::ui::DBMemo*>(w) ||
            qobject_cast<zel::ui::DBCheckBox*>(w) || qobject_cast<zel::ui::DBComboBox*>(w)) {
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    zel::ui::EnterAsTab::install(this);
}

bool TfrmManutencaoBase::eventFilter(QObject* o, QEvent* e)
{
    if (auto* w = qobject_cast<QWidget*>(o)) {
        if (e->type() == QEvent::FocusIn)
            AoEntrarControle(w);
        else if (e->type() == QEvent::FocusOut)
            AoSairControle(w);
    }
    return QDialog::eventFilter(o, e);
}

void TfrmManutencaoBase::PrepararManutencao()
{
    AntesPreparar();
    AoPreparar();
    ConfigurarEventosControles();
    if (!FCampoFocoInicial.isEmpty())
        if (QWidget* w = controleDoCampo(FCampoFocoInicial))
            w->setFocus();
    TipoManutencao = DsPrincipal && DsPrincipal->state() == zel::db::DataSet::State::Insert
                         ? TTipoManutencao::tmmInsercao
                         : TTipoManutencao::tmmEdicao;
}

bool TfrmManutencaoBase::CamposObrigatoriosPreenchidos(zel::db::DataSet* ds)
{
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const zel::db::Field& f = ds->fieldAt(i);
        if (!f.required())
            continue;
        const QVariant v = f.value();
        if (v.isNull() || !v.isValid() || f.asString().isEmpty()) {
            Dialogs::instance().warning(QStringLiteral("Preencha o campo \" ") + f.displayLabel() + QLatin1Char('"'));
            if (QWidget* w = controleDoCampo(f.name()))
                w->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmManutencaoBase::Salvar()
{
    // What the control under edit holds goes into its field first.
    bool aceitos = true;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<zel::ui::DBEdit*>(w))
            aceitos = e->updateRecord() && aceitos;
        else if (auto* m = qobject_cast<zel::ui::DBMemo*>(w))
            m->updateRecord();
    }
    // A refused date or number was already reported: the save stops there.
    if (!aceitos)
        throw zel::ui::SilentAbort();
    if (!DsPrincipal || !DsPrincipal->active() || (!DsPrincipal->editing() && DsPrincipal->isEmpty())) {
        Dialogs::instance().information(QStringLiteral("Problemas na abertura dos dados. Favor reiniciar o sistema."));
        throw zel::ui::SilentAbort();
    }
    if (!CamposObrigatoriosPreenchidos(DsPrincipal))
        throw zel::ui::SilentAbort();
    AntesSalvar();
    try {
        Gravar();
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
        throw zel::ui::SilentAbort();
    }
    AposSalvar();
}

void TfrmManutencaoBase::Gravar()
{
    GravarManutencao(*DsPrincipal, FTratarTransacao == TTratarTransacao::ttTratar, [this] { AposGravar(); });
}

void TfrmManutencaoBase::Cancelar()
{
    AntesCancelar();
    if (DsPrincipal)
        DsPrincipal->cancel();
    AposCancelar();
    reject();
}

void TfrmManutencaoBase::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::ControlModifier &&
        (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        const int n = pgcManutencao->count();
        const int step = e->key() == Qt::Key_PageUp ? -1 : 1;
        pgcManutencao->setCurrentIndex((pgcManutencao->currentIndex() + step + n) % n);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        FecharComEsc();
        return;
    }
    QDialog::keyPressEvent(e);
}
