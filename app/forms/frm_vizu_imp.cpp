#include "app/forms/frm_vizu_imp.h"

#include "app/core/sistema_global.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/sys/system.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const int zooms[] = {25, 50, 75, 100, 125, 150, 175, 200};
constexpr double dpiBase = 96.0;

// The texts of each page as lines: the page's text items grouped by their line (top edge, to a
// tenth of a millimetre) and read left to right, for the plain-text and RTF copies.
QStringList linhasTexto(const zel::report::Documento& doc)
{
    QStringList l;
    for (const auto& p : doc.paginas) {
        QMap<int, QMap<double, QString>> porLinha;
        for (const auto& it : p.itens)
            if (it.tipo == zel::report::Item::Tipo::Texto && !it.texto.isEmpty()) {
                QString& t = porLinha[qRound(it.caixa.top() * 10)][it.caixa.left()];
                t += it.texto;
            }
        for (const auto& linha : porLinha)
            l << QStringList(linha.values()).join(QLatin1Char('\t'));
        l << QString();
    }
    return l;
}

QString rtfEscape(const QString& s)
{
    QString r;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            r += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\t'))
            r += QStringLiteral("\\tab ");
        else if (u > 127)
            r += QStringLiteral("\\u%1?").arg(short(u));
        else
            r += c;
    }
    return r;
}

void gravar(const QString& arquivo, const QByteArray& dados)
{
    // Through the program's one file writer: the user's alone, whole or not at all.
    try {
        zel::sys::gravarArquivo(arquivo, dados, zel::sys::Publicacao::Substituir);
    } catch (const zel::sys::ErroGravacao&) {
        throw std::runtime_error(("Não foi possível gravar o arquivo " + arquivo).toStdString());
    }
}

// A file name from a report's name: only letters, digits, "-" and "_" (never a path).
QString nomeSeguro(const QString& nome)
{
    QString r;
    for (QChar c : nome)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            r += c;
    return r.isEmpty() ? QStringLiteral("relatorio") : r;
}

} // namespace

// ----------------------------------------------------------------------------- PreviewPagina

PreviewPagina::PreviewPagina(const zel::report::Documento* doc, QWidget* parent) : QLabel(parent), doc_(doc)
{
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

int PreviewPagina::Pages() const
{
    return doc_->quantidadePaginas();
}

bool PreviewPagina::RenderPage(int n)
{
    if (n < 1 || n > Pages())
        return false;
    pagina_ = n;
    desenhar();
    return true;
}

void PreviewPagina::SetZoom(int percent)
{
    zoom_ = qBound(10, percent, 400);
    desenhar();
}

void PreviewPagina::ZoomIn()
{
    for (int z : zooms)
        if (z > zoom_) {
            SetZoom(z);
            return;
        }
}

void PreviewPagina::ZoomOut()
{
    for (int i = int(std::size(zooms)) - 1; i >= 0; --i)
        if (zooms[i] < zoom_) {
            SetZoom(zooms[i]);
            return;
        }
}

QSizeF PreviewPagina::TamanhoPagina() const
{
    if (Pages() == 0)
        return {};
    const QSizeF mm = doc_->paginas[pagina_ - 1].tamanho;
    return mm * dpiBase / 25.4;
}

void PreviewPagina::desenhar()
{
    if (Pages() == 0)
        return;
    const QImage img = zel::report::imagemPagina(*doc_, pagina_ - 1, dpiBase * zoom_ / 100.0);
    setPixmap(QPixmap::fromImage(img));
    resize(img.size());
}

// ----------------------------------------------------------------------------- Tfrm_vizu_imp

Tfrm_vizu_imp::Tfrm_vizu_imp(QWidget* AOwner, zel::report::Documento Relatorio, const QString& Titulo)
    : QMainWindow(AOwner), doc_(std::move(Relatorio))
{
    setObjectName(QStringLiteral("Tfrm_vizu_imp"));
    setWindowTitle(Titulo);
    resize(900, 700);

    auto* centro = new QWidget(this);
    auto* v = new QVBoxLayout(centro);
    v->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, centro);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    ScrollBox1 = new QScrollArea(Splitter1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    RvRenderPreview1 = new PreviewPagina(&doc_);
    RvRenderPreview1->setObjectName(QStringLiteral("RvRenderPreview1"));
    ScrollBox1->setWidget(RvRenderPreview1);
    ScrollBox2 = new QScrollArea(Splitter1);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setAlignment(Qt::AlignCenter);
    ScrollBox2->setBackgroundRole(QPalette::Dark);
    RvRenderPreview2 = new PreviewPagina(&doc_);
    RvRenderPreview2->setObjectName(QStringLiteral("RvRenderPreview2"));
    ScrollBox2->setWidget(RvRenderPreview2);
    ScrollBox2->setVisible(false);
    v->addWidget(Splitter1, 1);
    setCentralWidget(centro);

    auto acao = [this](const QString& texto, const char* nome, auto fn, const QString& dica = {}) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        if (!dica.isEmpty())
            a->setToolTip(dica);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    QAction* formatos[4];
    const char* nomesFormato[] = {"PDF2", "RTF2", "HTML2", "XT2"};
    const char* rotulos[] = {"PDF", "RTF", "HTML", "TXT"};
    for (int i = 0; i < 4; ++i) {
        formatos[i] = acao(QLatin1String(rotulos[i]), nomesFormato[i], [this, i] { SalvarPerguntando(i + 1); },
                           QStringLiteral("Salvar no formato ") + QLatin1String(rotulos[i]));
        formatos[i]->setData(i + 1);
    }
    QAction* imprimir = acao(QStringLiteral("Imprimir"), "imprimir", &Tfrm_vizu_imp::imprimirClick);
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    email = acao(QStringLiteral("Enviar por e-mail (PDF)"), "email", &Tfrm_vizu_imp::emailClick);
    email->setData(1);
    QAction* sair = acao(QStringLiteral("Sair"), "Sair1", &Tfrm_vizu_imp::Sair1Click);
    QAction* primeira = acao(QStringLiteral("Primeira"), "primeira", &Tfrm_vizu_imp::primeiraClick);
    QAction* anterior = acao(QStringLiteral("Anterior"), "anterior", &Tfrm_vizu_imp::anteriorClick);
    QAction* proxima = acao(QStringLiteral("Próxima"), "proxima", &Tfrm_vizu_imp::proximaClick);
    QAction* ultima = acao(QStringLiteral("Última"), "ultima", &Tfrm_vizu_imp::ultimaClick);
    QAction* mais = acao(QStringLiteral("Mais zoom"), "mais_zoom", &Tfrm_vizu_imp::mais_zoomClick);
    QAction* menos = acao(QStringLiteral("Menos zoom"), "menos_zoom", &Tfrm_vizu_imp::menos_zoomClick);
    QAction* ajuda = new QAction(QStringLiteral("Ajuda ao usuário"), this);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));

    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("Arquivo"));
    QMenu* salvar = arquivo->addMenu(QStringLiteral("Salvar como..."));
    for (QAction* a : formatos)
        salvar->addAction(a);
    arquivo->addAction(imprimir);
    arquivo->addAction(email);
    arquivo->addSeparator();
    arquivo->addAction(sair);
    QMenu* pagina = menuBar()->addMenu(QStringLiteral("Página"));
    pagina->addActions({primeira, anterior, proxima, ultima});
    QMenu* zoom = menuBar()->addMenu(QStringLiteral("Zoom"));
    zoom->addActions({mais, menos});
    menuBar()->addMenu(QStringLiteral("Ajuda"))->addAction(ajuda);

    QToolBar* barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* bSalvar = new QToolButton(barra);
    bSalvar->setText(QStringLiteral("Salvar"));
    bSalvar->setPopupMode(QToolButton::InstantPopup);
    bSalvar->setMenu(salvar);
    barra->addWidget(bSalvar);
    barra->addAction(imprimir);
    email_botao = acao(QStringLiteral("E-mail"), "email_botao", &Tfrm_vizu_imp::emailClick,
                       QStringLiteral("Enviar por e-mail (PDF)"));
    email_botao->setData(1);
    barra->addAction(email_botao);
    barra->addSeparator();
    barra->addActions({primeira, anterior});
    num_pag = new QSpinBox(barra);
    num_pag->setObjectName(QStringLiteral("num_pag"));
    barra->addWidget(num_pag);
    tot_pag = new QLabel(barra);
    tot_pag->setObjectName(QStringLiteral("tot_pag"));
    barra->addWidget(tot_pag);
    barra->addActions({proxima, ultima});
    barra->addSeparator();
    barra->addActions({mais, menos});
    perc_zoom = new QComboBox(barra);
    perc_zoom->setObjectName(QStringLiteral("perc_zoom"));
    for (int z : zooms)
        perc_zoom->addItem(QString::number(z));
    perc_zoom->setCurrentText(QStringLiteral("100"));
    barra->addWidget(perc_zoom);
    barra->addAction(acao(QStringLiteral("Largura"), "ToolButton11", &Tfrm_vizu_imp::ToolButton11Click,
                          QStringLiteral("Largura da página")));
    barra->addAction(acao(QStringLiteral("Página inteira"), "ToolButton12", &Tfrm_vizu_imp::ToolButton12Click,
                          QStringLiteral("Página inteira")));
    b_divide_tela = new QToolButton(barra);
    b_divide_tela->setObjectName(QStringLiteral("b_divide_tela"));
    b_divide_tela->setText(QStringLiteral("Dividir"));
    b_divide_tela->setCheckable(true);
    barra->addWidget(b_divide_tela);
    addToolBarBreak();
    QToolBar* barraEmail = addToolBar(QStringLiteral("E-mail"));
    barraEmail->setMovable(false);
    solicita_confirmacao = new QCheckBox(QStringLiteral("Solicitar confitmação de leitura"), barraEmail);
    solicita_confirmacao->setObjectName(QStringLiteral("solicita_confirmacao"));
    solicita_copia = new QCheckBox(QStringLiteral("Confirmar envio de e-mail"), barraEmail);
    solicita_copia->setObjectName(QStringLiteral("solicita_copia"));
    barraEmail->addWidget(solicita_confirmacao);
    barraEmail->addWidget(solicita_copia);

    num_pag->setRange(1, qMax(1, doc_.quantidadePaginas()));
    tot_pag->setText(QStringLiteral("de ") + QString::number(doc_.quantidadePaginas()));
    RvRenderPreview1->RenderPage(1);
    segundaSegue();

    connect(num_pag, &QSpinBox::valueChanged, this, &Tfrm_vizu_imp::num_pagChange);
    connect(perc_zoom, &QComboBox::currentTextChanged, this, &Tfrm_vizu_imp::perc_zoomChange);
    connect(b_divide_tela, &QToolButton::clicked, this, &Tfrm_vizu_imp::b_divide_telaClick);
}

void Tfrm_vizu_imp::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void Tfrm_vizu_imp::FormShow()
{
    RvRenderPreview1->SetZoom(100);
    const TPermissoes& g = *Sistema_Global().permissoes;
    const bool pode = !g.F_USER_EMAIL.trimmed().isEmpty() && !g.F_HOST_EMAIL.trimmed().isEmpty() &&
                      !g.F_SENHA_EMAIL.trimmed().isEmpty() && !g.F_AUTENTICA_EMAIL.trimmed().isEmpty() &&
                      !g.F_SMTP_EMAIL.trimmed().isEmpty() && !email_destinatario.trimmed().isEmpty();
    email->setEnabled(pode);
    email_botao->setEnabled(pode);
    solicita_confirmacao->setEnabled(pode);
    solicita_copia->setEnabled(pode);
}

void Tfrm_vizu_imp::segundaSegue()
{
    // The lower preview shows the page after the upper one, or the same page at the end.
    if (!RvRenderPreview2->RenderPage(RvRenderPreview1->CurrentPage() + 1))
        RvRenderPreview2->RenderPage(RvRenderPreview1->CurrentPage());
}

void Tfrm_vizu_imp::mostrarPagina()
{
    segundaSegue();
    const QSignalBlocker b(num_pag);
    num_pag->setValue(RvRenderPreview1->CurrentPage());
}

void Tfrm_vizu_imp::primeiraClick()
{
    RvRenderPreview1->RenderPage(1);
    mostrarPagina();
}

void Tfrm_vizu_imp::anteriorClick()
{
    if (RvRenderPreview1->CurrentPage() > 1)
        RvRenderPreview1->RenderPage(RvRenderPreview1->CurrentPage() - 1);
    mostrarPagina();
}

void Tfrm_vizu_imp::proximaClick()
{
    if (RvRenderPreview1->CurrentPage() < RvRenderPreview1->Pages())
        RvRenderPreview1->RenderPage(RvRenderPreview1->CurrentPage() + 1);
    mostrarPagina();
}

void Tfrm_vizu_imp::ultimaClick()
{
    RvRenderPreview1->RenderPage(RvRenderPreview1->Pages());
    RvRenderPreview2->RenderPage(RvRenderPreview2->Pages());
    const QSignalBlocker b(num_pag);
    num_pag->setValue(RvRenderPreview1->CurrentPage());
}

void Tfrm_vizu_imp::num_pagChange()
{
    RvRenderPreview1->RenderPage(num_pag->value());
    segundaSegue();
}

void Tfrm_vizu_imp::mais_zoomClick()
{
    for (PreviewPagina* p : {RvRenderPreview1, RvRenderPreview2})
        if (p->ZoomFactor() < 200)
            p->ZoomIn();
}

void Tfrm_vizu_imp::menos_zoomClick()
{
    for (PreviewPagina* p : {RvRenderPreview1, RvRenderPreview2})
        if (p->ZoomFactor() > 25)
            p->ZoomOut();
}

void Tfrm_vizu_imp::perc_zoomChange()
{
    bool ok = false;
    const int z = perc_zoom->currentText().toInt(&ok);
    if (!ok)
        return;
    RvRenderPreview1->SetZoom(z);
    RvRenderPreview2->SetZoom(z);
}

void Tfrm_vizu_imp::ToolButton11Click()
{
    const QSizeF t = RvRenderPreview1->TamanhoPagina();
    if (t.width() <= 0)
        return;
    const int largura = ScrollBox1->viewport()->width() - 8;
    RvRenderPreview1->SetZoom(int(100.0 * largura / t.width()));
}

void Tfrm_vizu_imp::ToolButton12Click()
{
    const QSizeF t = RvRenderPreview1->TamanhoPagina();
    if (t.width() <= 0 || t.height() <= 0)
        return;
    const QSize vp = ScrollBox1->viewport()->size() - QSize(8, 8);
    RvRenderPreview1->SetZoom(int(100.0 * qMin(vp.width() / t.width(), vp.height() / t.height())));
}

void Tfrm_vizu_imp::b_divide_telaClick()
{
    if (pressionado_) {
        pressionado_ = false;
        b_divide_tela->setChecked(false);
        ScrollBox2->setVisible(false);
    } else {
        pressionado_ = true;
        b_divide_tela->setChecked(true);
        segundaSegue();
        ScrollBox2->setVisible(true);
        const int h = Splitter1->height();
        Splitter1->setSizes({h / 2, h - h / 2});
    }
}

namespace {
const char* const kExtensoes[] = {"pdf", "rtf", "html", "txt"};
}

std::function<QString(QWidget*, const QString&, const QString&, const QString&)>& Tfrm_vizu_imp::EscolherArquivo()
{
    static std::function<QString(QWidget*, const QString&, const QString&, const QString&)> f =
        [](QWidget* dono, const QString& titulo, const QString& proposto, const QString& filtro) {
            return zel::ui::SalvarArquivo(dono, titulo, proposto, filtro);
        };
    return f;
}

QString Tfrm_vizu_imp::SalvarPerguntando(int Index)
{
    if (Index < 1 || Index > 4)
        return {};
    const QString ext = QLatin1String(kExtensoes[Index - 1]);
    const QString proposto = QDir(zel::report::pastaDeDocumentos()).filePath(nomeSeguro(nome_default) + QLatin1Char('.') + ext);
    QString arquivo = EscolherArquivo()(this, QStringLiteral("Salvar como"), proposto,
                                        ext.toUpper() + QStringLiteral(" (*.") + ext + QLatin1Char(')'));
    if (arquivo.trimmed().isEmpty())
        return {};
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1Char('.') + ext;
    try {
        return SalvarEm(Index, arquivo, QString());
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return {};
    }
}

QString Tfrm_vizu_imp::SalvarComo(int Index, const QString& abrir_diretorio)
{
    if (Index < 1 || Index > 4)
        return {};
    // In a folder of the user's data that only the user reaches (the report names customers); an
    // installed program's folder may be read-only.
    const QString pasta = zel::sys::userDataFile(QStringLiteral("relatorios"));
    if (!QDir().mkpath(pasta) ||
        !QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw std::runtime_error(("Não foi possível criar a pasta " + pasta).toStdString());
    return SalvarEm(Index,
                    QDir(pasta).filePath(nomeSeguro(nome_default) + QLatin1Char('.') +
                                         QLatin1String(kExtensoes[Index - 1])),
                    abrir_diretorio);
}

QString Tfrm_vizu_imp::SalvarEm(int Index, const QString& arquivo, const QString& abrir_diretorio)
{
    switch (Index) {
    case 1:
        zel::report::salvaPdf(doc_, arquivo);
        break;
    case 2: {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18\n");
        for (const QString& l : linhasTexto(doc_))
            rtf += rtfEscape(l) + QStringLiteral("\\par\n");
        rtf += QLatin1Char('}');
        gravar(arquivo, rtf.toLatin1());
        break;
    }
    case 3:
        zel::report::salvaHtml(doc_, arquivo);
        break;
    case 4:
        gravar(arquivo, linhasTexto(doc_).join(QLatin1Char('\n')).toUtf8());
        break;
    }
    if (abrir_diretorio == QLatin1String("Sim") && abrirPasta_)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absolutePath()));
    return arquivo;
}

void Tfrm_vizu_imp::imprimirClick()
{
    zel::ui::ExibirELiberar(std::make_unique<Tfrm_imprimir_rave>(this));
}

void Tfrm_vizu_imp::emailClick()
{
    QString copias;
    QString obs;
    if (solicita_copia->isChecked()) {
        Tfrm_envio_email d(this);
        zel::ui::Exibir(&d);
        copias = d.email_copias;
        obs = d.obs_copias;
    }
    // The attachment is written only for the sending: no folder is opened.
    abrirPasta_ = false;
    QString arquivo;
    try {
        arquivo = SalvarComo(email->data().toInt(), QStringLiteral("Sim"));
    } catch (...) {
        abrirPasta_ = true;
        throw;
    }
    abrirPasta_ = true;
    const QString mensagem = obs.isEmpty() ? assunto_email : obs;
    // The copies come as "a@x; b@y;" and the mail service takes them apart by commas.
    copias.replace(QLatin1Char(';'), QLatin1Char(','));
    const QString razao = zel::db::Query::scalar(QStringLiteral("select razao from empresa")).toString();
    const TPermissoes& g = *Sistema_Global().permissoes;
    QString enviado;
    try {
        enviado = Sistema_Global().envia_email(g.F_USER_EMAIL, razao, email_destinatario, assunto_email, mensagem, arquivo,
                                     g.F_HOST_EMAIL, g.F_USER_EMAIL, g.F_SENHA_EMAIL, g.F_AUTENTICA_EMAIL,
                                     g.F_SMTP_EMAIL, solicita_confirmacao->isChecked(), copias);
    } catch (...) {
        QFile::remove(arquivo);
        throw;
    }
    QFile::remove(arquivo);
    zel::ui::Dialogs::instance().plain(QStringLiteral("Email enviado com sucesso.\n\n") + enviado);
}

void Tfrm_vizu_imp::Sair1Click()
{
    close();
}

// ------------------------------------------------------------------------- Tfrm_imprimir_rave

Tfrm_imprimir_rave::Tfrm_imprimir_rave(Tfrm_vizu_imp* preview) : QDialog(preview), preview_(preview)
{
    setObjectName(QStringLiteral("Tfrm_imprimir_rave"));
    setWindowTitle(QStringLiteral("Imprimir"));
    impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    auto* v = new QVBoxLayout(this);
    auto* gImp = new QGroupBox(QStringLiteral("Impressora selecionada:"), this);
    auto* hImp = new QHBoxLayout(gImp);
    lblImpressora = new QLabel(gImp);
    lblImpressora->setObjectName(QStringLiteral("lblImpressora"));
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        lblImpressora->setText(QStringLiteral("Não há impressora instalada!"));
    } else {
        if (!padrao.isNull())
            impressora->setPrinterName(padrao.printerName());
        lblImpressora->setText(impressora->printerName());
    }
    hImp->addWidget(lblImpressora, 1);
    btnOpcoes = new QPushButton(QStringLiteral("Opções"), gImp);
    btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    hImp->addWidget(btnOpcoes);
    v->addWidget(gImp);

    auto* fc = new QFormLayout;
    copias = new QSpinBox(this);
    copias->setObjectName(QStringLiteral("copias"));
    copias->setRange(1, 9999);
    copias->setValue(1);
    fc->addRow(QStringLiteral("Cópias:"), copias);
    v->addLayout(fc);

    group_paginas = new QGroupBox(QStringLiteral("Páginas:"), this);
    group_paginas->setObjectName(QStringLiteral("group_paginas"));
    auto* gp = new QVBoxLayout(group_paginas);
    todas = new QRadioButton(QStringLiteral("Todas"), group_paginas);
    selecao_radio = new QRadioButton(QStringLiteral("Seleção"), group_paginas);
    paginas_radio = new QRadioButton(QStringLiteral("Páginas"), group_paginas);
    todas->setChecked(true);
    gp->addWidget(todas);
    gp->addWidget(selecao_radio);
    painel_selecao = new QWidget(group_paginas);
    auto* hs = new QHBoxLayout(painel_selecao);
    hs->setContentsMargins(20, 0, 0, 0);
    selecao = new QLineEdit(QStringLiteral("1-1"), painel_selecao);
    selecao->setObjectName(QStringLiteral("selecao"));
    hs->addWidget(selecao);
    painel_selecao->setVisible(false);
    gp->addWidget(painel_selecao);
    gp->addWidget(paginas_radio);
    painel_paginas = new QWidget(group_paginas);
    auto* hp = new QHBoxLayout(painel_paginas);
    hp->setContentsMargins(20, 0, 0, 0);
    de = new QLineEdit(painel_paginas);
    de->setObjectName(QStringLiteral("de"));
    ate = new QLineEdit(painel_paginas);
    ate->setObjectName(QStringLiteral("ate"));
    hp->addWidget(new QLabel(QStringLiteral("De:"), painel_paginas));
    hp->addWidget(de);
    hp->addWidget(new QLabel(QStringLiteral("Até:"), painel_paginas));
    hp->addWidget(ate);
    painel_paginas->setVisible(false);
    gp->addWidget(painel_paginas);
    v->addWidget(group_paginas);

    auto* hb = new QHBoxLayout;
    hb->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    hb->addWidget(btnImprimir);
    hb->addWidget(btnCancelar);
    v->addLayout(hb);

    for (QRadioButton* r : {todas, selecao_radio, paginas_radio})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                group_paginasClick();
        });
    connect(copias, &QSpinBox::valueChanged, this, &Tfrm_imprimir_rave::copiasChange);
    connect(btnOpcoes, &QPushButton::clicked, this, &Tfrm_imprimir_rave::btnOpcoesClick);
    connect(btnImprimir, &QPushButton::clicked, this, &Tfrm_imprimir_rave::btnImprimirClick);
    connect(btnCancelar, &QPushButton::clicked, this, &Tfrm_imprimir_rave::btnCancelarClick);
}

Tfrm_imprimir_rave::~Tfrm_imprimir_rave() = default;

void Tfrm_imprimir_rave::group_paginasClick()
{
    const QString total = QString::number(preview_->Relatorio().quantidadePaginas());
    painel_selecao->setVisible(selecao_radio->isChecked());
    painel_paginas->setVisible(paginas_radio->isChecked());
    if (selecao_radio->isChecked())
        selecao->setText(QStringLiteral("1-") + total);
    if (paginas_radio->isChecked()) {
        de->setText(QStringLiteral("1"));
        ate->setText(total);
    }
}

void Tfrm_imprimir_rave::copiasChange()
{
    impressora->setCopyCount(copias->value());
}

void Tfrm_imprimir_rave::btnOpcoesClick()
{
    QPrintDialog d(impressora.get(), this);
    if (d.exec() == QDialog::Accepted)
        lblImpressora->setText(impressora->printerName());
}

QList<int> Tfrm_imprimir_rave::PaginasEscolhidas() const
{
    const int total = preview_->Relatorio().quantidadePaginas();
    auto numero = [](const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument(("'" + t.trimmed() + "' is not a valid integer value").toStdString());
        return n;
    };
    QList<int> r;
    auto faixa = [&](int a, int b) {
        for (int p = qMax(1, a); p <= qMin(total, b); ++p)
            r << p;
    };
    if (selecao_radio->isChecked()) {
        // "1-3,5": pages and ranges apart by commas.
        for (const QString& parte : selecao->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int traco = parte.indexOf(QLatin1Char('-'));
            if (traco < 0)
                faixa(numero(parte), numero(parte));
            else
                faixa(numero(parte.left(traco)), numero(parte.mid(traco + 1)));
        }
    } else if (paginas_radio->isChecked()) {
        faixa(numero(de->text()), numero(ate->text()));
    } else {
        faixa(1, total);
    }
    return r;
}

void Tfrm_imprimir_rave::btnImprimirClick()
{
    const QList<int> paginas = PaginasEscolhidas();
    impressora->setCopyCount(copias->value());
    const auto& doc = preview_->Relatorio();
    QPainter p;
    bool primeira = true;
    for (int n : paginas) {
        const auto& pg = doc.paginas[n - 1];
        impressora->setPageSize(QPageSize(pg.tamanho, QPageSize::Millimeter));
        impressora->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        if (primeira) {
            if (!p.begin(impressora.get()))
                throw std::runtime_error("Não foi possível iniciar a impressão.");
            primeira = false;
        } else {
            impressora->newPage();
        }
        zel::report::desenhaPagina(p, pg, impressora->resolution() / 25.4);
    }
    if (p.isActive())
        p.end();
    close();
}

void Tfrm_imprimir_rave::btnCancelarClick()
{
    close();
}

// --------------------------------------------------------------------------- Tfrm_envio_email

Tfrm_envio_email::Tfrm_envio_email(Tfrm_vizu_imp* preview) : QDialog(preview)
{
    setObjectName(QStringLiteral("Tfrm_envio_email"));
    setWindowTitle(QStringLiteral("Envio de email"));
    auto* v = new QVBoxLayout(this);
    auto* gc = new QGroupBox(QStringLiteral("Contatos"), this);
    auto* lc = new QVBoxLayout(gc);
    ListContatos = new QListWidget(gc);
    ListContatos->setObjectName(QStringLiteral("ListContatos"));
    lc->addWidget(ListContatos);
    v->addWidget(gc);
    auto* ge = new QGroupBox(QStringLiteral("E-mails copiados"), this);
    auto* le = new QVBoxLayout(ge);
    memoCopia = new QPlainTextEdit(ge);
    memoCopia->setObjectName(QStringLiteral("memoCopia"));
    le->addWidget(memoCopia);
    v->addWidget(ge);
    auto* go = new QGroupBox(QStringLiteral("Observação"), this);
    auto* lo = new QVBoxLayout(go);
    mmEmailMsg = new QPlainTextEdit(go);
    mmEmailMsg->setObjectName(QStringLiteral("mmEmailMsg"));
    lo->addWidget(mmEmailMsg);
    v->addWidget(go);
    b_finalizar = new QPushButton(QStringLiteral("&Finalizar"), this);
    b_finalizar->setObjectName(QStringLiteral("b_finalizar"));
    b_finalizar->setToolTip(QStringLiteral("Finalizar digitação"));
    v->addWidget(b_finalizar, 0, Qt::AlignRight);
    connect(b_finalizar, &QPushButton::clicked, this, &Tfrm_envio_email::b_finalizarClick);
    connect(ListContatos, &QListWidget::itemChanged, this, &Tfrm_envio_email::ListContatosClickCheck);

    const QString prefixo = preview->nome_default.left(3);
    if (prefixo != QLatin1String("PDC") && prefixo != QLatin1String("PDV"))
        return;
    zel::db::Query q;
    q.prepare(QStringLiteral("select nome, email1 from clientes_fornecedores_colaboradores "
                             "where id = :codigo and email1 is not null"));
    q.bind(QStringLiteral("codigo"), preview->codCliFor);
    q.exec();
    const QSignalBlocker b(ListContatos);
    while (q.next()) {
        auto* item = new QListWidgetItem(q.value(0).toString().left(70) + QStringLiteral(" :") +
                                             q.value(1).toString().left(50),
                                         ListContatos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QString Tfrm_envio_email::busca_email(const QString& s)
{
    const int i = s.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : s.mid(i + 1);
}

void Tfrm_envio_email::ListContatosClickCheck()
{
    QStringList linhas;
    for (int i = 0; i < ListContatos->count(); ++i) {
        const QListWidgetItem* it = ListContatos->item(i);
        const QString e = busca_email(it->text()).trimmed();
        if (it->checkState() == Qt::Checked && !e.isEmpty())
            linhas << e + QLatin1Char(';');
    }
    memoCopia->setPlainText(linhas.join(QLatin1Char('\n')));
}

void Tfrm_envio_email::b_finalizarClick()
{
    auto umaLinha = [](QString t) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return t;
    };
    email_copias = umaLinha(memoCopia->toPlainText());
    obs_copias = umaLinha(mmEmailMsg->toPlainText());
    close();
}
