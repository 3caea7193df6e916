// The "SPED Fiscal" window: what it proposes, its button states, the file chosen through the save
// dialog (never replaced without asking), both ways of writing, "Buffer Notas" and cancelling
// while block C is written in batches.
#include "bloco0_fixture.h"

#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/forms/frm_sped_fiscal.h"
#include "support/fotografia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tela_sped_fiscal_test {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

class TelaSpedTest : public SpedBloco0Test {
protected:
    void SetUp() override
    {
        SpedBloco0Test::SetUp();
        hojeAnterior = TfrmSPEDFiscal::Hoje();
        escolherAnterior = TfrmSPEDFiscal::EscolherArquivo();
        TfrmSPEDFiscal::Hoje() = [] { return QDate(2026, 4, 20); };
        TfrmSPEDFiscal::EscolherArquivo() = [this](QWidget*, const QString&, const QString& proposto) {
            propostos << proposto;
            return escolhido;
        };
        escolhido = dir->file("efd_marco.txt");
    }
    void TearDown() override
    {
        TfrmSPEDFiscal::Hoje() = hojeAnterior;
        TfrmSPEDFiscal::EscolherArquivo() = escolherAnterior;
        SpedBloco0Test::TearDown();
    }

    std::unique_ptr<TfrmSPEDFiscal> abrir()
    {
        auto f = std::make_unique<TfrmSPEDFiscal>();
        f->show();
        return f;
    }

    std::function<QDate()> hojeAnterior;
    std::function<QString(QWidget*, const QString&, const QString&)> escolherAnterior;
    QString escolhido;
    QStringList propostos;
};

TEST_F(TelaSpedTest, PropoeOMesAnteriorEOsPadroes)
{
    TfrmSPEDFiscal::Hoje() = [] { return QDate(2021, 1, 15); };
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), "SPED Fiscal");
    EXPECT_EQ(f->size(), QSize(870, 543));
    EXPECT_EQ(f->cbMes->currentText(), "Dezembro");
    EXPECT_EQ(f->cbAno->currentText(), "2020");
    ASSERT_EQ(f->cbAno->count(), 30);
    EXPECT_EQ(f->cbAno->itemText(0), "2006");
    EXPECT_EQ(f->cbAno->itemText(29), "2035");
    EXPECT_EQ(f->lkpVersaoLayout->currentText(), "011");
    EXPECT_EQ(f->lkpVersaoLayout->count(), 11);
    EXPECT_EQ(f->cbFinalidade->currentIndex(), 0);
    EXPECT_EQ(f->lkpPerfil->currentText(), "A - Perfil A");
    EXPECT_EQ(f->cbAtividade->currentText(), "0 – Industrial ou equiparado a industrial");
    EXPECT_EQ(f->edtFile->text(), "SpedFiscal.txt");
    EXPECT_EQ(f->edNotas->text(), "2");
    EXPECT_EQ(f->edBufLinhas->text(), "1000");
    EXPECT_EQ(f->edBufNotas->text(), "1000");
    EXPECT_EQ(f->Geracao().FPerfil, "A");
    EXPECT_EQ(f->Geracao().FDataInicial(), QDateTime(QDate(2020, 12, 1), QTime(0, 0)));
    EXPECT_EQ(f->Geracao().FDataFinal(), QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_TRUE(f->btnB_Completo->isEnabled());
    EXPECT_TRUE(f->btnB_0->isEnabled());
    for (QPushButton* b : {f->btnB_C, f->btnB_D, f->btnB_E, f->btnB_G, f->btnB_H, f->btnB_K, f->btnB_1, f->btnB_9,
                           f->btnError})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f->btnTXT->isEnabled());
    EXPECT_FALSE(f->edBufNotas->isEnabled());
    EXPECT_FALSE(f->cbConcomitante->isChecked());

    // The chosen month and profile reach the generation.
    f->cbMes->setCurrentIndex(1);
    f->cbAno->setCurrentText("2024");
    EXPECT_EQ(f->Geracao().FDataFinal().date(), QDate(2024, 2, 29));
    f->lkpPerfil->setCurrentIndex(2);
    EXPECT_EQ(f->Geracao().FPerfil, "C");

    zeltest::Fotografar(*f, QStringLiteral("sped_fiscal"));
}

TEST_F(TelaSpedTest, GerarConcomitanteTrocaOsBotoes)
{
    auto f = abrir();
    f->cbConcomitante->click();
    EXPECT_FALSE(f->btnTXT->isEnabled());
    EXPECT_FALSE(f->btnError->isEnabled());
    EXPECT_TRUE(f->edBufNotas->isEnabled());
    f->btnB_C->setEnabled(true);
    f->btnB_9->setEnabled(true);
    f->cbConcomitante->click();
    EXPECT_TRUE(f->btnTXT->isEnabled());
    EXPECT_TRUE(f->btnError->isEnabled());
    EXPECT_FALSE(f->edBufNotas->isEnabled());
    EXPECT_TRUE(f->btnB_0->isEnabled());
    EXPECT_FALSE(f->btnB_C->isEnabled());
    EXPECT_FALSE(f->btnB_9->isEnabled());
}

// A failed "Gerar TXT" shows the writer's error and leaves the window ready for another try.
TEST_F(TelaSpedTest, GerarTXTQueFalhaMostraOErroEPodeSerRepetido)
{
    auto f = abrir();
    f->btnTXT->click();
    EXPECT_EQ(dialogs.lastText(), TGeracaoEFD::MsgSemBloco0());
    EXPECT_FALSE(QFile::exists(escolhido));
    EXPECT_TRUE(f->btnTXT->isEnabled());
    EXPECT_TRUE(f->btnB_0->isEnabled());
    EXPECT_TRUE(f->cbConcomitante->isEnabled());

    // A folder that cannot be made (a file stands where it would be; a missing one is made): the
    // write fails after block 0 was filled.
    mes();
    f->cbMes->setCurrentIndex(2);
    f->btnB_0->click();
    const QString bom = escolhido;
    dir->write("sou_um_arquivo", "não é uma pasta");
    escolhido = dir->file("sou_um_arquivo/efd.txt");
    dialogs.clear();
    f->btnTXT->click();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(f->btnTXT->isEnabled());
    EXPECT_TRUE(f->btnB_0->isEnabled());
    EXPECT_TRUE(f->cbConcomitante->isEnabled());

    escolhido = bom;
    dialogs.clear();
    f->btnB_0->click();
    f->btnTXT->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(ler(escolhido).startsWith("|0000|"));
}

TEST_F(TelaSpedTest, Bloco0EGerarTXTEscrevemOArquivoEscolhido)
{
    mes();
    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    f->btnB_0->click();
    EXPECT_FALSE(f->btnB_0->isEnabled());
    EXPECT_TRUE(f->btnB_C->isEnabled());
    EXPECT_FALSE(f->cbConcomitante->isEnabled());
    f->btnTXT->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(propostos.size(), 1);
    EXPECT_EQ(QFileInfo(propostos[0]).fileName(), "SpedFiscal.txt");
    // Proposed in the user's documents, not beside the program.
    EXPECT_EQ(QFileInfo(propostos[0]).absolutePath(), QDir(zel::sys::userDocumentsDir()).absolutePath());
    const QByteArray arquivo = ler(escolhido);
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(arquivo.startsWith("|0000|011|0|01032026|31032026|Zelmora Ind. Ltda|11111111000191||SP|"));
    EXPECT_TRUE(arquivo.endsWith("\r\n"));
    EXPECT_TRUE(arquivo.contains("|0200|1|Parafuso|7891234567895||UN|00|73181500||73||18,00|1006000|\r\n"));
    EXPECT_TRUE(arquivo.contains("|0220|CX|12,000000|\r\n"));
    EXPECT_TRUE(arquivo.contains("|9999|"));
    EXPECT_EQ(f->edtFile->text(), "efd_marco.txt");
    EXPECT_TRUE(f->memoTXT->toPlainText().startsWith("|0000|011|"));
    EXPECT_EQ(f->memoTXT->blockCount(), arquivo.count("\r\n"));
    EXPECT_TRUE(f->btnB_0->isEnabled());
    EXPECT_TRUE(f->btnTXT->isEnabled());
    EXPECT_TRUE(f->cbConcomitante->isEnabled());
    if (const QByteArray pasta = qgetenv("ZELMORA_SCREENSHOT_DIR"); !pasta.isEmpty())
        f->grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath("sped_fiscal_gerado.png"));
}

// "Gerar o arquivo do SPED Fiscal completo" on a fresh window is the whole road: the blocks and
// the file, at every press, also after blocks pressed one by one.
TEST_F(TelaSpedTest, CompletoSozinhoEscreveOArquivo)
{
    mes();
    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    f->btnB_Completo->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(propostos.size(), 1);
    const QByteArray primeiro = ler(escolhido);
    ASSERT_TRUE(primeiro.startsWith("|0000|011|"));
    EXPECT_TRUE(primeiro.contains("|9999|"));
    EXPECT_TRUE(f->memoTXT->toPlainText().startsWith("|0000|011|"));

    // Pressed again: a second file, the same.
    escolhido = dir->file("efd_de_novo.txt");
    f->btnB_Completo->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(ler(escolhido), primeiro);

    // Block 0 by hand, then the whole: it goes on from block C.
    escolhido = dir->file("efd_continuado.txt");
    f->btnB_0->click();
    f->btnB_Completo->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(ler(escolhido), primeiro);
}

// A refused month (an entry with an exit CFOP) stops "completo" with the refusal as it is said (and
// the offer to take the supplier's items to the CFOP correspondence, declined here), and puts the
// window back at "Bloco 0": pressed again, once and twice, it refuses again; once the item is
// corrected, the next press writes the whole file, block 0 and block C included.
TEST_F(TelaSpedTest, CompletoRecusadoRecomecaDoBloco0)
{
    mes();
    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    // "Gerar TXT" with no block generated (a fresh window, or after a refusal) would write empty
    // records as the month's file.
    const auto txtSemBlocosRecusado = [&] {
        dialogs.clear();
        f->btnTXT->click();
        EXPECT_EQ(dialogs.lastText(), TGeracaoEFD::MsgSemBloco0());
        EXPECT_FALSE(QFile::exists(escolhido));
        EXPECT_TRUE(f->btnTXT->isEnabled());
    };
    txtSemBlocosRecusado();
    f->btnB_Completo->click();
    const QByteArray certo = ler(escolhido);
    ASSERT_TRUE(certo.contains("|C100|0|1|"));
    QFile::remove(escolhido);

    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CFOP = 5102 WHERE NFI_ID = 3");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnNo);
        f->btnB_Completo->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Confirmação");
        EXPECT_TRUE(dialogs.lastText().startsWith("O arquivo não foi gerado")) << dialogs.lastText().toStdString();
        EXPECT_TRUE(f->btnB_0->isEnabled());
        for (QPushButton* b : {f->btnB_C, f->btnB_D, f->btnB_E, f->btnB_G, f->btnB_H, f->btnB_K, f->btnB_1})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(QFile::exists(escolhido));
    }
    txtSemBlocosRecusado();
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CFOP = 1102 WHERE NFI_ID = 3");
    dialogs.clear();
    f->btnB_Completo->click();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(ler(escolhido), certo);
}

TEST_F(TelaSpedTest, ArquivoExistenteSoESubstituidoComConsentimento)
{
    mes();
    gravar(escolhido, "conteudo anterior");
    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    f->btnB_0->click();
    dialogs.answer(zel::ui::BtnNo);
    f->btnTXT->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), TfrmSPEDFiscal::MsgSubstituirArquivo(escolhido));
    EXPECT_EQ(ler(escolhido), "conteudo anterior");
    EXPECT_TRUE(f->btnTXT->isEnabled());

    // Cancelling the save dialog writes nothing either.
    escolhido.clear();
    f->btnTXT->click();
    escolhido = dir->file("efd_marco.txt");
    EXPECT_EQ(ler(escolhido), "conteudo anterior");

    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    f->btnTXT->click();
    EXPECT_TRUE(ler(escolhido).startsWith("|0000|"));
}

TEST_F(TelaSpedTest, BufferNotasZeroRecusado)
{
    mes();
    auto f = abrir();
    f->cbConcomitante->click();
    for (const char* valor : {"0", "-3"}) {
        dialogs.clear();
        f->edBufNotas->setText(QLatin1String(valor));
        f->btnB_0->click();
        EXPECT_EQ(dialogs.texts(), QStringList{TGeracaoEFD::MsgBufferNotas()});
        EXPECT_TRUE(f->btnB_0->isEnabled());
        EXPECT_TRUE(propostos.isEmpty());
        EXPECT_FALSE(f->Geracao().VorqSPEDFiscal().Inicializado());
    }
}

TEST_F(TelaSpedTest, ConcomitanteGravaEmLotesOMesmoArquivo)
{
    mes();
    // Five goods documents in March: with "Buffer Notas" 2 block C is written after the second
    // and fourth and closed at the end.
    notaSped(6, "F", 1, 10, QDate(2026, 3, 21));
    itemSped(7, 6, 1, 1, "UN", 1, 10);
    notaSped(7, "F", 1, 10, QDate(2026, 3, 22));
    itemSped(8, 7, 1, 1, "UN", 1, 10);

    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    f->btnB_Completo->click();   // the blocks and the file in one press
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    const QByteArray deUmaVez = ler(escolhido);
    ASSERT_FALSE(deUmaVez.isEmpty());

    escolhido = dir->file("efd_concomitante.txt");
    f->cbConcomitante->click();
    f->edBufNotas->setText("2");
    f->edNotas->setText("5");
    QList<qint64> lotes;
    auto anterior = f->Geracao().AoGravarLoteC;
    f->Geracao().AoGravarLoteC = [&](qint64 n) {
        lotes << n;
        anterior(n);
        EXPECT_EQ(f->pbNotas->value(), n);
        // Only "Cancela Geração" may act while block C is written.
        EXPECT_FALSE(f->btnB_9->isEnabled());
        EXPECT_FALSE(f->btnB_D->isEnabled());
        EXPECT_TRUE(f->btnCancelaGeracao->isEnabled());
    };
    f->btnB_Completo->click();   // block 9 too: the file is finished
    EXPECT_EQ(lotes, (QList<qint64>{2, 4}));
    EXPECT_FALSE(f->pbNotas->isVisible());
    EXPECT_FALSE(f->btnB_9->isEnabled());
    EXPECT_TRUE(f->btnB_0->isEnabled());
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(ler(escolhido), deUmaVez);
    EXPECT_TRUE(f->memoTXT->toPlainText().endsWith(QLatin1String("|9999|") +
                                                   QString::number(deUmaVez.count("\r\n")) + QLatin1Char('|')));

    // The finished run closed its generation: the next one starts at "Bloco 0" and writes again.
    EXPECT_FALSE(f->Geracao().VorqSPEDFiscal().Inicializado());
    escolhido = dir->file("efd_segunda.txt");
    f->btnB_Completo->click();
    EXPECT_EQ(ler(escolhido), deUmaVez);
}

TEST_F(TelaSpedTest, CancelarDuranteOBlocoCParaOPreenchimentoEGuardaOArquivo)
{
    mes();
    notaSped(6, "F", 1, 10, QDate(2026, 3, 21));
    itemSped(7, 6, 1, 1, "UN", 1, 10);
    auto f = abrir();
    f->cbMes->setCurrentIndex(2);
    f->cbConcomitante->click();
    f->edBufNotas->setText("1");
    auto anterior = f->Geracao().AoGravarLoteC;
    int lotes = 0;
    f->Geracao().AoGravarLoteC = [&](qint64 n) {
        ++lotes;
        anterior(n);
        // The user presses "Cancela Geração" while the window answers during the first batch.
        f->btnCancelaGeracao->click();
        // Nothing is freed under the filling.
        EXPECT_TRUE(f->Geracao().PreenchendoBlocoC());
        EXPECT_TRUE(f->Geracao().VorqSPEDFiscal().Inicializado());
    };
    f->btnB_0->click();
    f->btnB_C->click();
    EXPECT_EQ(lotes, 1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(f->Geracao().PreenchendoBlocoC());
    EXPECT_FALSE(f->Geracao().VorqSPEDFiscal().Inicializado());
    // What was written stays: block 0 and the first document.
    const QByteArray parcial = ler(escolhido);
    EXPECT_TRUE(parcial.contains("|0990|"));
    EXPECT_EQ(parcial.count("|C100|"), 1);
    EXPECT_FALSE(parcial.contains("|9999|"));
    EXPECT_TRUE(f->btnB_0->isEnabled());
    EXPECT_FALSE(f->btnB_D->isEnabled());
    EXPECT_TRUE(f->cbConcomitante->isEnabled());
}

} // namespace tela_sped_fiscal_test
