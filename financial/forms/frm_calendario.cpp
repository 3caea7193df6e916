#include "financial/forms/frm_calendario.h"

#include "financial/relatorio_caixa.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/report/registro.h"
#include "platform/report/relatorio.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zel::financeiro;

namespace {

// The mask leaves "  /  /    " when nothing is typed.
bool DataVazia(const QString& t)
{
    for (QChar c : t)
        if (c.isDigit())
            return false;
    return true;
}

const QString kProjetoCalendario = QStringLiteral("fficalfin_rel");

void RegistrarRelatorioCalendario()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    using namespace zel::report;
    registraRelatorio(kProjetoCalendario, QStringLiteral("Report1"), [](Relatorio& r, const Parametros& p) {
        r.info.titulo = QStringLiteral("Calendário financeiro");
        Fonte negrito;
        negrito.negrito = true;
        Fonte grande = negrito;
        grande.pontos = 13;
        // In a frame: the company, the title, the day of the print and the page.
        Banda& c = r.cabecalhoPagina(19);
        c.retangulo(0, 0, 190, 17);
        c.rotulo(2, 1.5, 140, 7, p.texto(QStringLiteral("empresa")), grande);
        c.rotulo(2, 9.5, 140, 6, QStringLiteral("Calendário financeiro"), negrito);
        c.rotulo(145, 2, 43, 5, QStringLiteral("Data : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), {},
                 Alinhamento::Direita);
        c.sistema(145, 9.5, 43, 5, QStringLiteral("Página : {pagina}"));
        Banda& h = r.cabecalhoColunas(7);
        h.rotulo(0, 1, 30, 5, QStringLiteral("Data"), negrito);
        h.rotulo(32, 1, 150, 5, QStringLiteral("Descrição"), negrito);
        h.linha(0, 6.5, 190, 6.5);
        const QList<QVariantMap> linhas = p.linhas.value(QStringLiteral("calendario"));
        r.registros(linhas);
        Banda& d = r.detalhe(5);
        d.campo(0, 0, 30, 5, QStringLiteral("DATA"));
        d.campo(32, 0, 150, 5, QStringLiteral("DESCRICAO"));
        Banda& s = r.resumo(10);
        s.retangulo(0, 1, 190, 8);
        s.rotulo(2, 2.5, 186, 5, QStringLiteral("Registro(s) impresso(s) : ") + QString::number(linhas.size()), negrito);
    });
}

} // namespace

Tfficalfin_man::Tfficalfin_man(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfficalfin_man"));
    setWindowTitle(QStringLiteral("Calendário financeiro"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Dados principais"));
    auto* f = new QFormLayout(g);
    me_data = new QLineEdit;
    me_data->setObjectName(QStringLiteral("me_data"));
    me_data->setInputMask(QStringLiteral("99/99/9999;_"));
    me_data->setMaximumWidth(110);
    e_descricao = new QLineEdit;
    e_descricao->setObjectName(QStringLiteral("e_descricao"));
    e_descricao->setMaxLength(20);
    e_ano = new QLineEdit;
    e_ano->setObjectName(QStringLiteral("e_ano"));
    e_ano->setValidator(new QIntValidator(0, 9999, e_ano));
    e_ano->setMaximumWidth(70);
    f->addRow(QStringLiteral("Data"), me_data);
    f->addRow(QStringLiteral("Descrição"), e_descricao);
    f->addRow(QStringLiteral("Ano Base"), e_ano);
    l->addWidget(g);
    auto* b = new QHBoxLayout;
    b_salvar = new QPushButton(QStringLiteral("&Salvar"));
    b_novo = new QPushButton(QStringLiteral("&Novo"));
    b_excluir = new QPushButton(QStringLiteral("&Excluir"));
    b_imprimir = new QPushButton(QStringLiteral("&Imprimir"));
    for (QPushButton* x : {b_salvar, b_novo, b_excluir, b_imprimir})
        b->addWidget(x);
    l->addLayout(b);
    connect(me_data, &QLineEdit::editingFinished, this, [this] {
        try {
            DataExit();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    connect(e_descricao, &QLineEdit::editingFinished, this, [this] { DescricaoExit(); });
    connect(b_salvar, &QPushButton::clicked, this, [this] { b_salvarClick(); });
    connect(b_novo, &QPushButton::clicked, this, [this] { b_novoClick(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { b_excluirClick(); });
    connect(b_imprimir, &QPushButton::clicked, this, [this] { b_imprimirClick(); });
    Limpar();
}

void Tfficalfin_man::Limpar()
{
    editando_ = false;
    nota_ = {};
    me_data->clear();
    e_descricao->clear();
    e_ano->clear();
    b_salvar->setEnabled(false);
    me_data->setFocus();
}

void Tfficalfin_man::DataExit()
{
    if (ocupado_ || editando_ || DataVazia(me_data->text()))
        return;
    nota_ = LerNotaCalendario(me_data->text());   // a text that is no date raises
    editando_ = true;
    me_data->setText(nota_.data.toString(QStringLiteral("dd/MM/yyyy")));
    e_descricao->setText(nota_.descricao);
    e_ano->setText(QString::number(nota_.anoRef));
    b_salvar->setEnabled(true);
}

void Tfficalfin_man::DescricaoExit()
{
    if (ocupado_ || !editando_)
        return;
    if (e_descricao->text().trimmed().isEmpty()) {
        zel::ui::Dialogs::instance().message(QStringLiteral("Consistência"), QStringLiteral("Descrição inválida."),
                                             zel::ui::Icon::Error, zel::ui::BtnOk);
        e_descricao->setFocus();
    }
}

void Tfficalfin_man::b_salvarClick()
{
    if (ocupado_ || !editando_)
        return;
    nota_.descricao = e_descricao->text();
    nota_.anoRef = e_ano->text().toInt();
    try {
        GravarNotaCalendario(nota_);
    } catch (const std::exception& e) {
        // Refused: said, and the row stays on screen to be corrected and saved again.
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    Limpar();
}

void Tfficalfin_man::b_novoClick()
{
    ocupado_ = true;
    Limpar();
    ocupado_ = false;
}

void Tfficalfin_man::b_excluirClick()
{
    ocupado_ = true;
    if (editando_ && nota_.existe && !DataVazia(me_data->text())
        && zel::ui::Dialogs::instance().confirm(QStringLiteral("Deseja excluir o registro?")) == zel::ui::BtnYes) {
        try {
            ExcluirNotaCalendario(nota_.data);
            Limpar();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    }
    ocupado_ = false;
}

void Tfficalfin_man::b_imprimirClick()
{
    Tffcalfin_imp d(this);
    if (zel::ui::ExibirModal())
        d.exec();
}

std::function<void(const zel::report::Documento&)>& Tffcalfin_imp::Saida()
{
    static std::function<void(const zel::report::Documento&)> f;
    return f;
}

Tffcalfin_imp::Tffcalfin_imp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tffcalfin_imp"));
    setWindowTitle(QStringLiteral("Impressão"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Ano base"));
    auto* f = new QFormLayout(g);
    e_inicial = new QLineEdit;
    e_final = new QLineEdit;
    e_inicial->setMaxLength(4);
    e_final->setMaxLength(4);
    e_inicial->setObjectName(QStringLiteral("e_inicial"));
    e_final->setObjectName(QStringLiteral("e_final"));
    f->addRow(QStringLiteral("Inicial"), e_inicial);
    f->addRow(QStringLiteral("Final"), e_final);
    l->addWidget(g);
    auto* s = new QGroupBox(QStringLiteral("Saída de impressão"));
    auto* sl = new QVBoxLayout(s);
    rb_video = new QRadioButton(QStringLiteral("Vídeo"));
    rb_impressora = new QRadioButton(QStringLiteral("Impressora"));
    rb_video->setChecked(true);
    sl->addWidget(rb_video);
    sl->addWidget(rb_impressora);
    l->addWidget(s);
    b_imprimir = new QPushButton(QStringLiteral("&Imprimir"));
    l->addWidget(b_imprimir);
    connect(b_imprimir, &QPushButton::clicked, this, [this] {
        try {
            b_imprimirClick();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
}

void Tffcalfin_imp::b_imprimirClick()
{
    bool ok1 = false, ok2 = false;
    const int ini = e_inicial->text().trimmed().toInt(&ok1), fim = e_final->text().trimmed().toInt(&ok2);
    if (!ok1 || !ok2)
        throw std::invalid_argument("'" + (ok1 ? e_final : e_inicial)->text().toStdString() + "' não é um inteiro válido.");
    const QVector<NotaCalendario> notas = NotasDosAnos(ini, fim);
    if (notas.isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Não existem registros a serem impressos."));
        e_inicial->setFocus();
        return;
    }
    RegistrarRelatorioCalendario();
    zel::report::Parametros p;
    p.textos[QStringLiteral("empresa")] = NomeEmpresaRelatorio();
    QList<QVariantMap> linhas;
    for (const NotaCalendario& n : notas)
        linhas << QVariantMap{{"DATA", n.data.toString(QStringLiteral("dd/MM/yyyy"))}, {"DESCRICAO", n.descricao}};
    p.linhas[QStringLiteral("calendario")] = linhas;
    auto rel = zel::report::criaRelatorio(kProjetoCalendario, QStringLiteral("Report1"), p);
    const zel::report::Documento doc = zel::report::renderiza(*rel);
    if (Saida()) {
        Saida()(doc);
    } else if (rb_video->isChecked()) {
        zel::report::visualiza(doc, this);
    } else if (rb_impressora->isChecked()) {
        QPrinter printer;
        QPrintDialog pd(&printer, this);
        pd.setMinMax(1, doc.paginas.size());
        if (pd.exec() == QDialog::Accepted) {
            zel::report::OpcoesImpressao o;
            o.impressora = printer.printerName();
            o.copias = printer.copyCount();
            o.primeiraPagina = printer.fromPage();
            o.ultimaPagina = printer.toPage();
            zel::report::imprime(doc, o);
        }
    }
    e_inicial->setFocus();
}

void AbrirCalendarioFinanceiro(QWidget* janela)
{
    auto* f = new Tfficalfin_man(janela);
    if (zel::ui::ExibirModal()) {
        f->exec();
        delete f;
    } else {
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
    }
}
