// The library's dialogs on Qt Widgets, used when the host runs a QApplication; registered as the
// default when the shared library is loaded.
#include "talvorenfe/dialogo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace tv {

namespace {

// The cast gives null both when no application object exists and when the host runs one without
// widgets. Either way no window may be created.
bool TemTela()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Each method asks TemTela again instead of remembering the answer, because the host may create
// its QApplication after the library is loaded. Until then the calls go unchanged to the dialog
// captured at registration.
class DialogoQt : public Dialogo {
public:
    explicit DialogoQt(Dialogo* semTela) : semTela_(semTela) {}

    int mensagem(const QString& titulo, const QString& texto, TipoMensagem tipo, int botoes,
                 int resultadoPadrao) override
    {
        if (!TemTela())
            return semTela_->mensagem(titulo, texto, tipo, botoes, resultadoPadrao);
        QMessageBox caixa;
        // The caption is empty for the custom kind, and the host application's display name takes
        // its place.
        caixa.setWindowTitle(titulo.isEmpty() ? QApplication::applicationDisplayName() : titulo);
        caixa.setText(texto);
        switch (tipo) {
        case TipoMensagem::Aviso: caixa.setIcon(QMessageBox::Warning); break;
        case TipoMensagem::Erro: caixa.setIcon(QMessageBox::Critical); break;
        case TipoMensagem::Informacao: caixa.setIcon(QMessageBox::Information); break;
        case TipoMensagem::Confirmacao: caixa.setIcon(QMessageBox::Question); break;
        case TipoMensagem::Personalizada: break;
        }
        // Ties each button flag to its Qt role, its label and the modal result the caller expects.
        // A request of 12 (BtnSim plus BtnNao) picks the second and third rows.
        struct B { int flag; QMessageBox::ButtonRole papel; const char* rotulo; int resultado; };
        static const B tabela[] = {
            {BtnOk, QMessageBox::AcceptRole, "&Ok", mrOk},
            {BtnSim, QMessageBox::YesRole, "&Sim", mrSim},
            {BtnNao, QMessageBox::NoRole, "&Não", mrNao},
            {BtnCancelar, QMessageBox::RejectRole, "&Cancelar", mrCancelar},
        };
        QList<QPair<QAbstractButton*, int>> criados;
        for (const B& b : tabela) {
            if (!(botoes & b.flag))
                continue;
            // The labels are UTF-8 bytes in the source, which matters for the accented one.
            QPushButton* p = caixa.addButton(QString::fromUtf8(b.rotulo), b.papel);
            criados.append({p, b.resultado});
            // The default is matched by modal result, not by flag: mrSim is 6 while BtnSim is 4.
            // If no created button has that result, the choice is left to Qt.
            if (b.resultado == resultadoPadrao)
                caixa.setDefaultButton(p);
        }
        caixa.exec();
        // With custom buttons the return value of exec() is not one of our modal results, so the
        // answer is found by comparing the clicked button with those created above.
        for (const auto& c : criados)
            if (caixa.clickedButton() == c.first)
                return c.second;
        // Reached when the box closes without any of these buttons being recorded as clicked; it
        // then counts as a cancel.
        return mrCancelar;
    }

    void mensagemSimples(const QString& texto) override
    {
        if (!TemTela())
            return semTela_->mensagemSimples(texto);
        QMessageBox::information(nullptr, QApplication::applicationDisplayName(), texto);
    }

    void alerta(const QString& titulo, const QStringList& linhas) override
    {
        if (!TemTela())
            return semTela_->alerta(titulo, linhas);
        // The dialog lives on the stack and owns its child widgets through the parent given to
        // each, so everything created with new here goes away on return.
        QDialog janela;
        janela.setObjectName(QStringLiteral("frmMsg"));
        janela.setWindowTitle(titulo);
        janela.resize(523, 299);
        auto* layout = new QVBoxLayout(&janela);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* memo = new QPlainTextEdit(&janela);
        memo->setObjectName(QStringLiteral("mmoTexto"));
        memo->setReadOnly(true);
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(11);
        memo->setFont(f);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setPlainText(linhas.join(QLatin1Char('\n')));
        layout->addWidget(memo);
        janela.exec(); // Escape closes a QDialog
    }

    int listaArquivos(const QString& titulo, const QStringList& itens, QStringList& marcados) override
    {
        if (!TemTela())
            return semTela_->listaArquivos(titulo, itens, marcados);
        QDialog janela;
        janela.setObjectName(QStringLiteral("frmListaArquivos"));
        janela.setWindowTitle(titulo);
        janela.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint);
        janela.resize(571, 369);
        auto* layout = new QVBoxLayout(&janela);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* lista = new QListWidget(&janela);
        lista->setObjectName(QStringLiteral("clbArquivos"));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        lista->setFont(f);
        for (const QString& s : itens) {
            auto* it = new QListWidgetItem(s, lista);
            // The item needs both the checkable flag and an explicit state; without a state Qt
            // draws no check box.
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            it->setSizeHint(QSize(0, 16));
        }
        layout->addWidget(lista);
        auto* painel = new QWidget(&janela);
        painel->setObjectName(QStringLiteral("Panel1"));
        painel->setFixedHeight(48);
        // Without this the panel would not paint its own background, and the grey set in the
        // palette below would not show.
        painel->setAutoFillBackground(true);
        QPalette pal = painel->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        painel->setPalette(pal);
        auto* botoes = new QHBoxLayout(painel);
        botoes->addStretch();
        // Image buttons, with their meaning in the tool tip.
        auto* cancelar = new QPushButton(painel);
        cancelar->setIcon(janela.style()->standardIcon(QStyle::SP_DialogCancelButton));
        cancelar->setIconSize(QSize(24, 24));
        cancelar->setToolTip(QStringLiteral("Cancelar"));
        cancelar->setObjectName(QStringLiteral("SpeedButton2"));
        cancelar->setFixedSize(46, 37);
        cancelar->setFlat(true);
        auto* ok = new QPushButton(painel);
        ok->setIcon(janela.style()->standardIcon(QStyle::SP_DialogOkButton));
        ok->setIconSize(QSize(24, 24));
        ok->setToolTip(QStringLiteral("Ok"));
        ok->setObjectName(QStringLiteral("SpeedButton1"));
        ok->setFixedSize(46, 37);
        ok->setFlat(true);
        botoes->addWidget(cancelar);
        botoes->addWidget(ok);
        layout->addWidget(painel);
        // The two buttons are plain push buttons with no dialog role, so these connections are
        // what turn a click into the result tested after exec().
        QObject::connect(ok, &QPushButton::clicked, &janela, &QDialog::accept);
        QObject::connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
        // Closing the window or pressing Escape also ends here. The caller's list is still
        // untouched at this point, so it keeps its earlier content on a cancel.
        if (janela.exec() != QDialog::Accepted)
            return mrCancelar;
        // Cleared first so that earlier entries don't mix with the new ones. The loop goes by row,
        // which gives display order, and OK with nothing ticked returns mrOk with an empty list.
        marcados.clear();
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                marcados << lista->item(i)->text();
        return mrOk;
    }

private:
    // Not owned; it must outlive this object.
    Dialogo* semTela_;
};

// Captures the console default before this one takes its place.
struct Registra {
    // Runs while the library is being loaded, possibly before the host has an application object,
    // so it creates no widget. The order matters: dialogo() has to be read before definePadrao, or
    // the Qt dialog would get itself as fallback and call itself without end. The static object
    // keeps the registered pointer valid after the constructor returns.
    Registra()
    {
        static DialogoQt qt(&dialogo());
        definePadrao(&qt);
    }
} g_registra;

} // namespace

} // namespace tv
