#include "fiscal/forms/controles_nf.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/text/texto.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>

namespace zel::fiscal::telas {

DBRadioGroup::DBRadioGroup(const QString& titulo, QWidget* parent) : QGroupBox(titulo, parent)
{
    grupo_ = new QButtonGroup(this);
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int i) {
        if (carregando_)
            return;
        setItemIndex(i);
    });
}

void DBRadioGroup::bind(db::DataSet* ds, const QString& campo, const QStringList& itens, const QStringList& valores,
                        int colunas)
{
    ds_ = ds;
    campo_ = campo;
    valores_ = valores.isEmpty() ? itens : valores;
    auto* l = new QGridLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->setVerticalSpacing(1);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], this);
        grupo_->addButton(r, i);
        l->addWidget(r, i / colunas, i % colunas);
    }
    connect(ds, &db::DataSet::recordChanged, this, [this] { carregar(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { carregar(); });
    connect(ds, &db::DataSet::stateChanged, this, [this] { carregar(); });
    connect(ds, &db::DataSet::fieldChanged, this, [this](const QString& f) {
        if (f.compare(campo_, Qt::CaseInsensitive) == 0)
            carregar();
    });
    carregar();
}

int DBRadioGroup::itemIndex() const
{
    return grupo_->checkedId();
}

void DBRadioGroup::setItemIndex(int i)
{
    if (!ds_ || !ds_->active() || i < 0 || i >= valores_.size() || somenteLeitura_)
        return;
    if (!ds_->editing())
        ds_->edit();
    ds_->setValue(campo_, valores_[i]);
    carregar();
    emit alterado(i);
}

void DBRadioGroup::setSomenteLeitura(bool s)
{
    somenteLeitura_ = s;
    for (auto* b : grupo_->buttons())
        b->setEnabled(!s);
}

void DBRadioGroup::carregar()
{
    carregando_ = true;
    int indice = -1;
    if (ds_ && ds_->active() && (ds_->editing() || !ds_->isEmpty())) {
        if (const db::Field* f = ds_->findField(campo_)) {
            const QString v = f->asString();
            indice = f->isNull() ? -1 : int(valores_.indexOf(v));
        }
    }
    grupo_->setExclusive(false);
    for (auto* b : grupo_->buttons())
        b->setChecked(grupo_->id(b) == indice);
    grupo_->setExclusive(true);
    carregando_ = false;
}

void SomenteLeitura(ui::DBEdit* e)
{
    e->setReadOnly(true);
    if (!e->dataSet())
        return;
    auto manter = [e] { e->setReadOnly(true); };
    QObject::connect(e->dataSet(), &db::DataSet::recordChanged, e, manter);
    QObject::connect(e->dataSet(), &db::DataSet::dataReset, e, manter);
    QObject::connect(e->dataSet(), &db::DataSet::stateChanged, e, manter);
}

ui::DBEdit* CampoNF(QWidget* pai, db::DataSet* ds, const QString& campo, const QString& nome, bool sempreLeitura)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(nome.isEmpty() ? QStringLiteral("edt") + campo : nome);
    e->bind(ds, campo);
    if (sempreLeitura)
        SomenteLeitura(e);
    return e;
}

namespace {

class ValidadorNumeroNF : public QValidator {
public:
    // The box's text while a change is checked is already the new one: the text before it is
    // kept here as it changes.
    explicit ValidadorNumeroNF(QLineEdit* caixa) : QValidator(caixa), antes_(caixa->text())
    {
        connect(caixa, &QLineEdit::textChanged, this, [this](const QString& t) { antes_ = t; });
    }
    State validate(QString& texto, int& pos) const override
    {
        constexpr int kMaximo = 9;   // nNF of the NF-e layout
        // Digits, and what follows a "/" (the series or the instalment, as the bookkeeping writes
        // them after the number) while it is typed: the number is the digits before the slash,
        // and leaving the box keeps just them.
        const qsizetype barra = texto.indexOf(QLatin1Char('/'));
        const QStringView numero = QStringView(texto).left(barra < 0 ? texto.size() : barra);
        const QStringView resto = barra < 0 ? QStringView() : QStringView(texto).mid(barra + 1);
        if ((barra < 0 || !numero.isEmpty()) && std::all_of(numero.cbegin(), numero.cend(), zel::texto::EhDigito) &&
            std::all_of(resto.cbegin(), resto.cend(), zel::texto::EhDigito)) {
            if (numero.size() > kMaximo)
                return Invalid;
            return barra < 0 ? Acceptable : Intermediate;
        }
        // What was typed or pasted: the text between what the box's text and the new one share at
        // each end. A key or a paste holding no digit does nothing (over a selection too); a
        // deletion that leaves the slash first leaves no number.
        const QString& antes = antes_;
        qsizetype ini = 0, fim = 0;
        while (ini < texto.size() && ini < antes.size() && texto[ini] == antes[ini])
            ++ini;
        while (fim < texto.size() - ini && fim < antes.size() - ini &&
               texto[texto.size() - 1 - fim] == antes[antes.size() - 1 - fim])
            ++fim;
        const QString novo = texto.mid(ini, texto.size() - ini - fim);
        if (!novo.isEmpty() && std::none_of(novo.cbegin(), novo.cend(), zel::texto::EhDigito))
            return Invalid;
        const QString digitos = TDMManutencaoFiscal::DigitosNumeroNotaFiscal(texto);
        if (digitos.size() > kMaximo)
            return Invalid;
        pos = int(std::min(digitos.size(), TDMManutencaoFiscal::DigitosNumeroNotaFiscal(texto.left(pos)).size()));
        texto = digitos;
        return Acceptable;
    }
    void fixup(QString& texto) const override { texto = TDMManutencaoFiscal::DigitosNumeroNotaFiscal(texto); }

private:
    QString antes_;
};

// A series is up to three digits; a digit of another script becomes 0 to 9 as it is typed. Any
// other character may be typed, but leaving the box with it is refused with the message and the
// box goes back to what it held before ("0x2" and "2.0" are no series: never 0, 2 or 20).
class ValidadorSerieNF : public QValidator {
public:
    explicit ValidadorSerieNF(QLineEdit* caixa) : QValidator(caixa), caixa_(caixa)
    {
        aceito_ = caixa->text();
        caixa->installEventFilter(this);
        // What the box holds while the clerk is not in it (what the program put there) is what to
        // go back to.
        connect(caixa, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (!editando_)
                aceito_ = TDMManutencaoFiscal::SerieNotaFiscal(t).value_or(QString());
        });
    }
    State validate(QString& texto, int& pos) const override
    {
        if (const auto serie = TDMManutencaoFiscal::SerieNotaFiscal(texto)) {
            texto = *serie;
            pos = std::min(pos, int(texto.size()));
            return Acceptable;
        }
        const QString t = texto.trimmed();
        if (!t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
            return Invalid;   // a fourth digit
        return Intermediate;
    }
    void fixup(QString& texto) const override
    {
        if (TDMManutencaoFiscal::SerieNotaFiscal(texto))
            return;
        texto = aceito_;
        ui::Dialogs::instance().warning(TDMManutencaoFiscal::MensagemSerieInvalida());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // What the box held when the clerk came in is what a refused series goes back to.
        if (o == caixa_ && e->type() == QEvent::FocusIn) {
            aceito_ = TDMManutencaoFiscal::SerieNotaFiscal(caixa_->text()).value_or(QString());
            editando_ = true;
        } else if (o == caixa_ && e->type() == QEvent::FocusOut) {
            editando_ = false;
        }
        return false;
    }

private:
    QLineEdit* caixa_;
    mutable QString aceito_;
    bool editando_ = false;
};

} // namespace

void CaixaNumeroNF(QLineEdit* e)
{
    e->setValidator(new ValidadorNumeroNF(e));
}

void CaixaSerieNF(QLineEdit* e)
{
    e->setValidator(new ValidadorSerieNF(e));
}

bool NotaFiscalAberta()
{
    db::DataSet* n = DMManutencaoFiscal().cdsNotaFiscal;
    const bool aberta = n->active() && (n->editing() || !n->isEmpty()) &&
                        n->value(QStringLiteral("NFE_STATUS")).toString() == QLatin1String("A");
    if (!aberta)
        ui::Dialogs::instance().warning(MensagemNotaNaoAberta());
    return aberta;
}

bool ConfirmarExclusaoRegistro()
{
    return ui::Dialogs::instance().confirm(QStringLiteral("Você deseja excluir este registro?"),
                                           QStringLiteral("Excluir Registro")) == ui::BtnYes;
}

bool ConfirmarTotaisPelosItens(const QString& mudanca, const QString& pergunta)
{
    return ui::Dialogs::instance().confirm(
               QStringLiteral("Esta Nota Fiscal foi importada e está escriturada com os totais escritos pelo emitente. ") +
                   mudanca + QStringLiteral("\r") + pergunta,
               QStringLiteral("Confirmação"), ui::BtnYes | ui::BtnNo, ui::Icon::Question, ui::BtnNo) == ui::BtnYes;
}

} // namespace zel::fiscal::telas
