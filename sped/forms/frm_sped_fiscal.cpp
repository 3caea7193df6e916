#include "sped/forms/frm_sped_fiscal.h"

#include "fiscal/cfop_correspondencia.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/enter_as_tab.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/cfop_entradas.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

using zel::ui::Dialogs;

namespace {

const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

QPushButton* botao(const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

QComboBox* lista(const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    return c;
}

QLineEdit* campo(const char* nome, const QString& texto, int largura = 0)
{
    auto* e = new QLineEdit(texto);
    e->setObjectName(QLatin1String(nome));
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

// A number typed in a field; `padrao` when the text is not one.
qint64 numero(const QLineEdit* e, qint64 padrao)
{
    bool ok = false;
    const qint64 v = e->text().trimmed().toLongLong(&ok);
    return ok ? v : padrao;
}

} // namespace

std::function<QString(QWidget*, const QString&, const QString&)>& TfrmSPEDFiscal::EscolherArquivo()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> f =
        [](QWidget* dono, const QString& titulo, const QString& proposto) {
            // The replacement question is ours, asked through the message service.
            return zel::ui::SalvarArquivo(dono, titulo, proposto,
                                          QStringLiteral("Arquivos texto (*.txt);;Todos os arquivos (*)"), false);
        };
    return f;
}

std::function<QDate()>& TfrmSPEDFiscal::Hoje()
{
    static std::function<QDate()> f = [] { return QDate::currentDate(); };
    return f;
}

QString TfrmSPEDFiscal::MsgSubstituirArquivo(const QString& Arquivo)
{
    return QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(QDir::toNativeSeparators(Arquivo));
}

TfrmSPEDFiscal::TfrmSPEDFiscal(QWidget* parent) : QDialog(parent), geracao_(std::make_unique<TGeracaoEFD>())
{
    setObjectName(QStringLiteral("frmSPEDFiscal"));
    setWindowTitle(QStringLiteral("SPED Fiscal"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(870, 543); // both groups whole, the longest activity included
    // The file goes to the tax authority's validator: proposed in the user's documents, never
    // beside the program (an installed program's folder may be read-only).
    pasta_ = zel::sys::userDocumentsDir();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    raiz->setSpacing(6);

    // --- " Específicos: " and " Gerais: " side by side ------------------------------------------
    auto* topo = new QHBoxLayout;
    auto* especificos = new QGroupBox(QStringLiteral(" Específicos: "));
    auto* ge = new QGridLayout(especificos);
    cbMes = lista("cbMes", {});
    for (const char* m : kMeses)
        cbMes->addItem(QString::fromUtf8(m));
    cbAno = lista("cbAno", {});
    edtFile = campo("edtFile", QStringLiteral("SpedFiscal.txt"));
    cbConcomitante = new QCheckBox(QStringLiteral("Gerar Concomitante"));
    cbConcomitante->setObjectName(QStringLiteral("cbConcomitante"));
    QFont negrito = cbConcomitante->font();
    negrito.setBold(true);
    cbConcomitante->setFont(negrito);
    cbConcomitante->setToolTip(QStringLiteral("Grava os Registros a medida que são alimentados\nEconomizando memória. \n"
                                              "Útil para evitar erros em arquivos Enormes"));
    edNotas = campo("edNotas", QStringLiteral("2"), 70);
    ge->addWidget(new QLabel(QStringLiteral("Mês")), 0, 0);
    ge->addWidget(cbMes, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("Ano")), 0, 2);
    ge->addWidget(cbAno, 0, 3);
    ge->addWidget(new QLabel(QStringLiteral("Nome do Arquivo")), 1, 0);
    ge->addWidget(edtFile, 1, 1, 1, 3);
    ge->addWidget(cbConcomitante, 2, 0, 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("Num.Notas (C)")), 2, 2);
    ge->addWidget(edNotas, 2, 3);
    ge->setColumnStretch(1, 1);
    // The right group keeps the width its longest activity asks; the left one takes the rest.
    topo->addWidget(especificos, 4);

    auto* gerais = new QGroupBox(QStringLiteral(" Gerais: "));
    auto* gg = new QGridLayout(gerais);
    QStringList versoes;
    for (int v = 1; v <= 11; ++v)
        versoes << QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    lkpVersaoLayout = lista("lkpVersaoLayout", versoes);
    cbFinalidade = lista("cbFinalidade", {QStringLiteral("0 - Remessa do arquivo original"),
                                          QStringLiteral("1 - Remessa do arquivo substituto")});
    lkpPerfil = lista("lkpPerfil", {QStringLiteral("A - Perfil A"), QStringLiteral("B - Perfil B"),
                                    QStringLiteral("C - Perfil C")});
    cbAtividade = lista("cbAtividade", {QStringLiteral("0 – Industrial ou equiparado a industrial"),
                                        QStringLiteral("1 – Outros")});
    gg->addWidget(new QLabel(QStringLiteral("Versão do Layout")), 0, 0);
    gg->addWidget(lkpVersaoLayout, 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Finalidade do Arquivo")), 1, 0);
    gg->addWidget(cbFinalidade, 1, 1);
    gg->addWidget(new QLabel(QStringLiteral("Perfil")), 2, 0);
    gg->addWidget(lkpPerfil, 2, 1);
    gg->addWidget(new QLabel(QStringLiteral("Tipo de Atividade")), 3, 0);
    gg->addWidget(cbAtividade, 3, 1);
    gg->setColumnStretch(1, 1);
    // The longest activity shown whole.
    cbAtividade->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gerais->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    topo->addWidget(gerais, 7);
    raiz->addLayout(topo);

    // --- the block buttons ----------------------------------------------------------------------
    btnB_Completo = botao("btnB_Completo", QStringLiteral("Gerar o arquivo do SPED Fiscal completo"));
    raiz->addWidget(btnB_Completo);
    auto* blocos = new QHBoxLayout;
    btnB_0 = botao("btnB_0", QStringLiteral("Bloco 0"));
    btnB_C = botao("btnB_C", QStringLiteral("Bloco C"));
    btnB_D = botao("btnB_D", QStringLiteral("Bloco D"));
    btnB_E = botao("btnB_E", QStringLiteral("Bloco E"));
    btnB_G = botao("btnB_G", QStringLiteral("Bloco G"));
    btnB_H = botao("btnB_H", QStringLiteral("Bloco H"));
    btnB_K = botao("btnB_K", QStringLiteral("Bloco K"));
    btnB_1 = botao("btnB_1", QStringLiteral("Bloco 1"));
    for (QPushButton* b : {btnB_0, btnB_C, btnB_D, btnB_E, btnB_G, btnB_H, btnB_K, btnB_1}) {
        blocos->addWidget(b);
        b->setEnabled(b == btnB_0);
    }
    raiz->addLayout(blocos);

    // --- progress, "Lista de erros" and "Arquivo Gerado" -------------------------------------------
    pbNotas = new QProgressBar;
    pbNotas->setObjectName(QStringLiteral("pbNotas"));
    pbNotas->setVisible(false);
    raiz->addWidget(pbNotas);
    auto* meio = new QHBoxLayout;
    auto* colErros = new QVBoxLayout;
    colErros->addWidget(new QLabel(QStringLiteral("Lista de erros")));
    memoError = new QPlainTextEdit;
    memoError->setObjectName(QStringLiteral("memoError"));
    memoError->setReadOnly(true);
    memoError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    colErros->addWidget(memoError);
    auto* colArquivo = new QVBoxLayout;
    colArquivo->addWidget(new QLabel(QStringLiteral("Arquivo Gerado")));
    memoTXT = new QPlainTextEdit;
    memoTXT->setObjectName(QStringLiteral("memoTXT"));
    memoTXT->setReadOnly(true);
    memoTXT->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTXT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTXT->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    colArquivo->addWidget(memoTXT);
    meio->addLayout(colErros, 2);
    meio->addLayout(colArquivo, 3);
    raiz->addLayout(meio, 1);

    // --- bottom bar -------------------------------------------------------------------------------
    auto* base = new QHBoxLayout;
    edBufLinhas = campo("edBufLinhas", QStringLiteral("1000"), 70);
    edBufNotas = campo("edBufNotas", QStringLiteral("1000"), 70);
    edBufNotas->setEnabled(false);
    btnCancelaGeracao = botao("btnCancelaGeracao", QStringLiteral("Cancela Geração"));
    btnB_9 = botao("btnB_9", QStringLiteral("Gravar Bloco 9"));
    btnB_9->setEnabled(false);
    btnError = botao("btnError", QStringLiteral("Gerar TXT Error"));
    btnError->setEnabled(false);
    btnTXT = botao("btnTXT", QStringLiteral("Gerar TXT"));
    base->addWidget(new QLabel(QStringLiteral("Buffer Linhas")));
    base->addWidget(edBufLinhas);
    base->addWidget(new QLabel(QStringLiteral("Buffer Notas")));
    base->addWidget(edBufNotas);
    base->addStretch(1);
    base->addWidget(btnCancelaGeracao);
    base->addWidget(btnB_9);
    base->addWidget(btnError);
    base->addWidget(btnTXT);
    raiz->addLayout(base);

    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    raiz->addWidget(StatusBar1);

    zel::ui::EnterAsTab::install(this);

    connect(cbMes, &QComboBox::currentIndexChanged, this, [this] { cbMesExit(); });
    connect(cbAno, &QComboBox::currentIndexChanged, this, [this] { cbMesExit(); });
    connect(lkpPerfil, &QComboBox::currentIndexChanged, this, [this] { lkpPerfilChange(); });
    connect(cbConcomitante, &QCheckBox::clicked, this, [this] { cbConcomitanteClick(); });
    connect(btnB_0, &QPushButton::clicked, this, [this] { btnB_0Click(); });
    connect(btnB_C, &QPushButton::clicked, this, [this] { btnB_CClick(); });
    connect(btnB_D, &QPushButton::clicked, this, [this] { btnB_DClick(); });
    connect(btnB_E, &QPushButton::clicked, this, [this] { btnB_EClick(); });
    connect(btnB_G, &QPushButton::clicked, this, [this] { btnB_GClick(); });
    connect(btnB_H, &QPushButton::clicked, this, [this] { btnB_HClick(); });
    connect(btnB_K, &QPushButton::clicked, this, [this] { btnB_KClick(); });
    connect(btnB_1, &QPushButton::clicked, this, [this] { btnB_1Click(); });
    connect(btnB_9, &QPushButton::clicked, this, [this] { btnB_9Click(); });
    connect(btnB_Completo, &QPushButton::clicked, this, [this] { btnB_CompletoClick(); });
    connect(btnTXT, &QPushButton::clicked, this, [this] { btnTXTClick(); });
    connect(btnError, &QPushButton::clicked, this, [this] { btnErrorClick(); });
    connect(btnCancelaGeracao, &QPushButton::clicked, this, [this] { btnCancelaGeracaoClick(); });

    geracao_->VorqSPEDFiscal().SetOnError([this](const QString& MsnError) { VorqSPEDFiscalError(MsnError); });
    geracao_->AoGravarLoteC = [this](qint64 Documentos) {
        pbNotas->setValue(int(qMin<qint64>(Documentos, pbNotas->maximum())));
        QCoreApplication::processEvents();
    };
}

TfrmSPEDFiscal::~TfrmSPEDFiscal() = default;

void TfrmSPEDFiscal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TfrmSPEDFiscal::closeEvent(QCloseEvent* e)
{
    // Records being filled while block C is written in batches cannot go away under the filling:
    // closing asks it to stop first.
    if (geracao_->PreenchendoBlocoC()) {
        geracao_->CancelaGeracao();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmSPEDFiscal::reject()
{
    if (geracao_->PreenchendoBlocoC()) {
        geracao_->CancelaGeracao();
        return;
    }
    QDialog::reject();
}

void TfrmSPEDFiscal::FormShow()
{
    const QDate hoje = Hoje()();
    cbAno->blockSignals(true);
    cbMes->blockSignals(true);
    cbAno->clear();
    for (int a = hoje.year() - 15; a <= hoje.year() + 14; ++a)
        cbAno->addItem(QString::number(a));
    const QDate anterior = hoje.addMonths(-1);
    cbAno->setCurrentText(QString::number(anterior.year()));
    cbMes->setCurrentIndex(anterior.month() - 1);
    cbAno->blockSignals(false);
    cbMes->blockSignals(false);
    cbMesExit();
    lkpVersaoLayout->setCurrentText(QStringLiteral("011"));
    cbFinalidade->setCurrentIndex(0);
    lkpPerfil->setCurrentIndex(0);
    cbAtividade->setCurrentIndex(0);
    geracao_->FPerfil = QStringLiteral("A");
}

void TfrmSPEDFiscal::cbMesExit()
{
    bool ok = false;
    const int ano = cbAno->currentText().toInt(&ok);
    if (ok && cbMes->currentIndex() >= 0)
        geracao_->AtualizaPeriodo(ano, cbMes->currentIndex() + 1);
}

void TfrmSPEDFiscal::lkpPerfilChange()
{
    const int i = lkpPerfil->currentIndex();
    geracao_->FPerfil = i == 0 ? QStringLiteral("A") : i == 1 ? QStringLiteral("B") : QStringLiteral("C");
}

void TfrmSPEDFiscal::cbConcomitanteClick()
{
    const bool concomitante = cbConcomitante->isChecked();
    btnTXT->setEnabled(!concomitante);
    btnError->setEnabled(btnTXT->isEnabled());
    edBufNotas->setEnabled(concomitante);
    if (!concomitante) {
        btnB_0->setEnabled(true);
        for (QPushButton* b : {btnB_C, btnB_D, btnB_E, btnB_H, btnB_1, btnB_9})
            b->setEnabled(false);
    }
}

void TfrmSPEDFiscal::lerOpcoes()
{
    TGeracaoEFD& g = *geracao_;
    g.Concomitante = cbConcomitante->isChecked();
    g.Opcoes.VersaoLayout = lkpVersaoLayout->currentText();
    g.Opcoes.Finalidade = cbFinalidade->currentIndex();
    g.Opcoes.Atividade = cbAtividade->currentIndex();
    g.BufferLinhas = int(std::clamp<qint64>(numero(edBufLinhas, 0), 0, INT_MAX));
    g.BufferNotas = numero(edBufNotas, 1);
}

bool TfrmSPEDFiscal::executar(const std::function<void()>& acao)
{
    QString recusa;
    QList<int> notas;
    try {
        acao();
        return true;
    } catch (const zel::ui::SilentAbort&) {
    } catch (const RecusaEntradasComCFOPDeSaida& e) {
        recusa = QString::fromUtf8(e.what());
        notas = e.Notas;
    } catch (const std::invalid_argument& e) {
        // The file's own refusals (an entry with an exit CFOP, a layout it does not write, the
        // company's CNPJ with letters): said as they are, not as a failure to save.
        Dialogs::instance().warning(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        if (auto& f = zel::ui::Aplicacao::TratarFalha())
            f(e);
    }
    if (!recusa.isEmpty())
        oferecerCFOPDeEntrada(recusa, notas);
    return false;
}

void TfrmSPEDFiscal::oferecerCFOPDeEntrada(const QString& Recusa, const QList<int>& Notas)
{
    // Said as it is, and, for the suppliers' notes among those it names, the way to the CFOP
    // correspondence offered at once: the month is generated again once their items are taken.
    try {
        if (zel::fiscal::ItensComCFOPDeSaida(Notas).isEmpty())
            Dialogs::instance().warning(Recusa);
        else
            zel::fiscal::LevarAoCFOPDeEntrada(Notas, Recusa, TelasImportacaoPadrao(this).CadastrarCorrespondenciaCFOP);
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        if (auto& f = zel::ui::Aplicacao::TratarFalha())
            f(e);
    }
}

void TfrmSPEDFiscal::recomecar()
{
    executar([this] { geracao_->CancelaGeracao(); });
    for (QPushButton* b : {btnB_C, btnB_D, btnB_E, btnB_G, btnB_H, btnB_K, btnB_1, btnB_9})
        b->setEnabled(false);
    btnB_0->setEnabled(true);
    cbConcomitante->setEnabled(true);
}

bool TfrmSPEDFiscal::bloco(const std::function<void()>& acao)
{
    if (executar(acao))
        return true;
    recomecar();
    return false;
}

void TfrmSPEDFiscal::VorqSPEDFiscalError(const QString& MsnError)
{
    memoError->appendPlainText(MsnError);
}

bool TfrmSPEDFiscal::recusaSubstituir()
{
    TVorqSPEDFiscal& s = geracao_->VorqSPEDFiscal();
    const QString nome = s.Path() + s.Arquivo();
    if (s.Arquivo().trimmed().isEmpty() || !QFileInfo::exists(nome))
        return false;
    return Dialogs::instance().confirm(MsgSubstituirArquivo(nome)) != zel::ui::BtnYes;
}

bool TfrmSPEDFiscal::escolherArquivo()
{
    QString nome = edtFile->text().trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("SpedFiscal.txt");
    const QString proposto = QFileInfo(nome).isAbsolute() ? nome : QDir(pasta_).filePath(nome);
    const QString escolhido = EscolherArquivo()(this, QStringLiteral("Salvar o arquivo do SPED Fiscal"), proposto);
    if (escolhido.trimmed().isEmpty())
        return false;
    const QFileInfo info(escolhido);
    TVorqSPEDFiscal& s = geracao_->VorqSPEDFiscal();
    s.SetPath(QDir::toNativeSeparators(info.absolutePath()));
    s.SetArquivo(info.fileName());
    pasta_ = info.absolutePath();
    edtFile->setText(info.fileName());
    return !recusaSubstituir();
}

void TfrmSPEDFiscal::MostraArquivoGerado()
{
    memoTXT->clear();
    TVorqSPEDFiscal& s = geracao_->VorqSPEDFiscal();
    QFile f(s.Path() + s.Arquivo());
    if (s.Arquivo().isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    // The writer writes Windows-1252 text.
    QStringDecoder decodificador("windows-1252");
    if (!decodificador.isValid())
        decodificador = QStringDecoder(QStringDecoder::Latin1);
    QString texto = decodificador(f.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    memoTXT->setPlainText(texto);
}

void TfrmSPEDFiscal::btnB_0Click()
{
    ok_ = false;
    lerOpcoes();
    if (cbConcomitante->isChecked()) {
        if (geracao_->BufferNotas < 1) {
            Dialogs::instance().warning(TGeracaoEFD::MsgBufferNotas());
            return;
        }
        if (!escolherArquivo())
            return;
    }
    cbConcomitante->setEnabled(false);
    btnB_0->setEnabled(false);
    btnB_C->setEnabled(true);
    ok_ = bloco([this] { geracao_->Bloco0(); });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::habilitarDuranteBlocoC(bool preenchendo)
{
    // While block C is written in batches the window answers the user, but only "Cancela
    // Geração" (which stops the filling first) may act on the generation.
    static const char* const kNomes[] = {"btnB_Completo", "btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_G",
                                         "btnB_H",        "btnB_K", "btnB_1", "btnB_9", "btnError", "btnTXT"};
    if (preenchendo) {
        for (const char* n : kNomes) {
            auto* b = findChild<QPushButton*>(QLatin1String(n));
            b->setProperty("zelHabilitado", b->isEnabled());
            b->setEnabled(false);
        }
    } else {
        for (const char* n : kNomes) {
            auto* b = findChild<QPushButton*>(QLatin1String(n));
            b->setEnabled(b->property("zelHabilitado").toBool());
        }
    }
}

void TfrmSPEDFiscal::btnB_CClick()
{
    ok_ = false;
    lerOpcoes();
    const bool concomitante = cbConcomitante->isChecked();
    if (concomitante && geracao_->BufferNotas < 1) {
        Dialogs::instance().warning(TGeracaoEFD::MsgBufferNotas());
        return;
    }
    btnB_C->setEnabled(false);
    btnB_D->setEnabled(true);
    pbNotas->setVisible(concomitante);
    pbNotas->setMaximum(int(std::clamp<qint64>(numero(edNotas, 1), 0, INT_MAX)));
    pbNotas->setValue(0);
    if (concomitante)
        habilitarDuranteBlocoC(true);
    bool concluido = false;
    ok_ = executar([&] { concluido = geracao_->BlocoC(); });
    if (concomitante) {
        habilitarDuranteBlocoC(false);
        if (ok_ && !concluido) {
            // Stopped by "Cancela Geração": the generation is closed, a new run starts at "Bloco 0".
            btnB_0->setEnabled(true);
            btnB_D->setEnabled(false);
            cbConcomitante->setEnabled(true);
        }
        MostraArquivoGerado();
    }
    if (!ok_)
        recomecar();
    pbNotas->setVisible(false);
    ok_ = ok_ && concluido;
}

void TfrmSPEDFiscal::btnB_DClick()
{
    // The buttons change once the document queries are open: a failing query leaves "Bloco D".
    ok_ = executar([this] {
        geracao_->BlocoD([this] {
            btnB_D->setEnabled(false);
            btnB_E->setEnabled(true);
        });
    });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::btnB_EClick()
{
    btnB_E->setEnabled(false);
    btnB_G->setEnabled(true);
    ok_ = bloco([this] { geracao_->BlocoE(); });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::btnB_GClick()
{
    btnB_G->setEnabled(false);
    btnB_H->setEnabled(true);
    ok_ = bloco([this] { geracao_->BlocoG(); });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::btnB_HClick()
{
    btnB_H->setEnabled(false);
    btnB_K->setEnabled(true);
    ok_ = bloco([this] { geracao_->BlocoH(); });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::btnB_KClick()
{
    // Block K is written with block 1.
    btnB_K->setEnabled(false);
    btnB_1->setEnabled(true);
    ok_ = bloco([this] { geracao_->BlocoK(); });
}

void TfrmSPEDFiscal::btnB_1Click()
{
    btnB_1->setEnabled(false);
    btnB_9->setEnabled(cbConcomitante->isChecked());
    ok_ = bloco([this] { geracao_->Bloco1(); });
    if (cbConcomitante->isChecked())
        MostraArquivoGerado();
}

void TfrmSPEDFiscal::btnB_9Click()
{
    btnB_9->setEnabled(false);
    executar([this] { geracao_->Bloco9(); });
    MostraArquivoGerado();
    for (QPushButton* b : {btnB_0, btnB_1, btnB_C, btnB_D, btnB_E, btnB_G, btnB_H})
        b->setEnabled(true);
    cbConcomitante->setEnabled(true);
}

void TfrmSPEDFiscal::btnB_CompletoClick()
{
    // Each button as the user would press it; a failure or a refusal stops the sequence.
    struct Passo {
        QPushButton* botao;
        void (TfrmSPEDFiscal::*acao)();
    };
    const Passo passos[] = {{btnB_0, &TfrmSPEDFiscal::btnB_0Click}, {btnB_C, &TfrmSPEDFiscal::btnB_CClick},
                            {btnB_D, &TfrmSPEDFiscal::btnB_DClick}, {btnB_E, &TfrmSPEDFiscal::btnB_EClick},
                            {btnB_G, &TfrmSPEDFiscal::btnB_GClick}, {btnB_H, &TfrmSPEDFiscal::btnB_HClick},
                            {btnB_K, &TfrmSPEDFiscal::btnB_KClick}, {btnB_1, &TfrmSPEDFiscal::btnB_1Click}};
    // The blocks go on from the one the window is at (block 0 on a fresh window; the next one
    // when some were pressed by hand), then the file is written: the button always ends with the
    // whole file or a message, never with records left waiting for another button.
    bool comecou = false;
    for (const Passo& p : passos) {
        if (!p.botao->isEnabled()) {
            if (comecou)
                return;
            continue;
        }
        comecou = true;
        (this->*p.acao)();
        if (!ok_)
            return;
    }
    if (cbConcomitante->isChecked()) {
        if (btnB_9->isEnabled())
            btnB_9Click();
    } else if (btnTXT->isEnabled()) {
        btnTXTClick();
    }
}

void TfrmSPEDFiscal::btnTXTClick()
{
    btnTXT->setEnabled(false);
    lerOpcoes();
    memoError->clear();
    if (!escolherArquivo()) {
        btnTXT->setEnabled(true);
        return;
    }
    // Failed or not, the writer has cleared its records and closed the generation: the window
    // is ready for a new run either way (the error has been shown).
    if (executar([this] { geracao_->GerarTXT(); }))
        MostraArquivoGerado();
    btnB_0->setEnabled(true);
    btnTXT->setEnabled(true);
    cbConcomitante->setEnabled(true);
}

void TfrmSPEDFiscal::btnErrorClick()
{
    memoError->clear();
    if (recusaSubstituir())
        return;
    executar([this] {
        geracao_->BufferLinhas = geracao_->VorqSPEDFiscal().LinhasBuffer();
        geracao_->GerarTXT();
    });
    for (QPushButton* b : {btnB_0, btnB_1, btnB_C, btnB_D, btnB_E, btnB_H})
        b->setEnabled(true);
}

void TfrmSPEDFiscal::btnCancelaGeracaoClick()
{
    executar([this] { geracao_->CancelaGeracao(); });
}

void ShowSPED(QWidget* Janela)
{
    zel::ui::ExibirELiberar(std::make_unique<TfrmSPEDFiscal>(Janela));
}
