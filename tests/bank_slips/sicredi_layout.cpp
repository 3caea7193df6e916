// Sicredi slip fields: constants, the nosso número and its digit, the printed fields, the bar
// code (checked by the independent validator) and the day's remittance file names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bank_slips/banks/sicredi/vorq_banco_sicredi.h"
#include "sicredi_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

// Each test gets a fresh BoletoSicredi, so a title or collection type set in one test does not
// reach the next. The expected texts rest on the fixture's values: branch 0165, station 02,
// beneficiary code 12345, year 25 and a due date of 10 April 2025. The tests follow a title from
// its number to the printed field and the bar code, then turn to file names, which depend on what
// already lies in the folder.
struct Sicredi : ::testing::Test {
    teste_cnab::BoletoSicredi s;
};

void Tocar(const QString& caminho)
{
    // Opening for writing creates the file and the destructor closes it. A failed ASSERT_TRUE ends
    // this helper alone, not the test that called it.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
}

} // namespace

TEST_F(Sicredi, ConstantesDoBanco)
{
    TVorqBancoClass& b = s.Banco();
    EXPECT_EQ(b.Numero(), 748);
    EXPECT_EQ(b.Digito(), 10);
    EXPECT_EQ(b.Nome(), QStringLiteral("Sicredi"));
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(b.TamanhoConta(), 5);
    EXPECT_EQ(b.TamanhoCarteira(), 1);
    EXPECT_EQ(b.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Sicredi"));

    TVorqTitulo& t = s.Titulo(QStringLiteral("123"));
    // The setter fills the number up to the eight places of TamanhoMaximoNossoNum, which is why
    // the nine digits below throw.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000123"));
    EXPECT_THROW(t.setNossoNumero(QStringLiteral("123456789")), EVorqBoleto);
    // Both codes are checked as they are set, so a bad one shows here and not while a record is
    // being built.
    t.setCodigoMora(QStringLiteral("B"));
    EXPECT_THROW(t.setCodigoMora(QStringLiteral("1")), EVorqBoleto);
    t.setCodigoGeracao(QStringLiteral("9"));
    EXPECT_THROW(t.setCodigoGeracao(QStringLiteral("1")), EVorqBoleto);
}

TEST_F(Sicredi, DigitoDoNossoNumeroECamposImpressos)
{
    // Modulo 11 over branch 0165, station 02, code 12345, year 25, generation 2 and the number.
    const struct {
        const char* nosso;
        const char* campo;
    } casos[] = {
        {"1", "25/200001-0"},  {"2", "25/200002-9"},  {"3", "25/200003-7"},
        {"6", "25/200006-1"},  {"8", "25/200008-8"},  {"10", "25/200010-0"},
        {"0012345", "25/212345-"}, // the zeros before the five sequence digits go
    };
    // For number 1 the weights 2 to 9 from the right add up to 198, remainder 0, and 11 is printed
    // as 0. Number 2 gives 200, remainder 2, digit 9. Number 10 gives 199, remainder 1, and 10 is
    // printed as 0 too.
    for (const auto& c : casos) {
        TVorqTitulo& t = s.Titulo(QString::fromLatin1(c.nosso));
        const QString campo = s.Banco().MontarCampoNossoNumero(t);
        EXPECT_TRUE(campo.startsWith(QString::fromLatin1(c.campo))) << c.nosso << " " << campo.toStdString();
        EXPECT_EQ(campo.size(), 11);
        // The last entry of the table stops at the dash, so this comparison is what checks its
        // digit.
        EXPECT_EQ(campo.right(1), s.Banco().CalcularDigitoVerificador(t));
    }
    // A number beyond the five sequence digits is refused on the slip, never cut to its last five
    // (another title at the bank).
    TVorqTitulo& longo = s.Titulo(QStringLiteral("1234567"));
    const QString recusa = QStringLiteral("Campo nosso número: \"01234567\" não cabe em 5 posições e não pode ser cortado.");
    EXPECT_EQ(teste_cnab::MensagemDoErro([&] { s.Banco().MontarCampoNossoNumero(longo); }), recusa);
    EXPECT_EQ(teste_cnab::MensagemDoErro([&] { s.Banco().MontarCodigoBarras(longo); }), recusa);
    TVorqTitulo& t = s.Titulo();
    // Generation and year come from the title, so code 3 and a document date in 2026 turn 25/2
    // into 26/3.
    t.setCodigoGeracao(QStringLiteral("3"));
    t.DataDocumento = QDate(2026, 1, 2);
    EXPECT_TRUE(s.Banco().MontarCampoNossoNumero(t).startsWith(QStringLiteral("26/300001-")));
    EXPECT_EQ(s.Banco().MontarCampoCodigoCedente(t), QStringLiteral("0165.02.12345"));
}

TEST_F(Sicredi, CodigoDeBarrasELinhaDigitavelAceitosPeloValidador)
{
    // In 7489 3 1047 0000123456 the 3 is the general digit and 1047 the due date factor: 1000 fell
    // on 22 February 2025, 47 days before the due date. The 25 digits of the free field follow:
    // collection type, portfolio, 252000010, 0165, 02, 12345, then 1, 0 and the field's own digit.
    const struct {
        const char* nosso;
        double valor;
        const char* modalidade;
        const char* codigo;
    } casos[] = {
        // 1234.56 in positions 10-19; blank collection type gives "1".
        {"1", 1234.56, "", "74893104700001234561125200001001650212345107"},
        {"1", 1234.56, " 3 ", "74892104700001234563125200001001650212345100"},
        // free-field digit 0 stays 0 in position 44
        {"9", 150.75, "", "74893104700000150751125200009601650212345100"},
        // general digit 10 becomes 1 in position 5
        {"1", 150.75, "", "74891104700000150751125200001001650212345107"},
        // general digit 11 (remainder 0) becomes 1 as well
        {"3", 150.75, "", "74891104700000150751125200003701650212345108"},
    };
    for (const auto& c : casos) {
        // Set in each round because the boleto is shared: the blank entries undo the 3 of the
        // second case, whose spaces are trimmed.
        s.boleto.Cedente().Modalidade = QString::fromLatin1(c.modalidade);
        TVorqTitulo& t = s.Titulo(QString::fromLatin1(c.nosso), c.valor);
        const QString codigo = s.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QString::fromLatin1(c.codigo)) << c.nosso << " " << c.valor;
        const QString linha = s.Banco().MontarLinhaDigitavel(codigo, t);
        // The validator returns the bar code it rebuilds from the typed line, so equality shows
        // that both carry the same 44 digits.
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    }
}

TEST_F(Sicredi, CodigoDeBarrasImpossivelERecusado)
{
    TVorqTitulo& t = s.Titulo();
    s.boleto.Cedente().Modalidade = QStringLiteral("X");
    EXPECT_THROW(s.Banco().MontarCodigoBarras(t), EVorqBoleto);
    // Cleared again so that the amount is the one thing left to refuse.
    s.boleto.Cedente().Modalidade.clear();
    t.ValorDocumento = 100000000.00; // eleven digits of cents
    EXPECT_THROW(s.Banco().MontarCodigoBarras(t), EVorqBoleto);
}

TEST_F(Sicredi, NomesDosArquivosDeRemessaDoDia)
{
    QTemporaryDir pasta;
    const QString dir = pasta.path();
    const QDate outubro(2026, 10, 5);
    auto nome = [&](const QString& codigo, const QDate& dia) {
        return QFileInfo(TVorqBancoSicredi::NomeArquivoRemessaDoDia(dir, codigo, dia)).fileName();
    };
    EXPECT_EQ(nome(QStringLiteral("12345"), outubro), QStringLiteral("12345O05.crm"));
    // The code is cut to five characters, but a shorter one is not filled up. The month takes one
    // character, 1 to 9 and then O, N or D.
    EXPECT_EQ(nome(QStringLiteral("1234567"), outubro), QStringLiteral("12345O05.crm"));
    EXPECT_EQ(nome(QStringLiteral("12"), outubro), QStringLiteral("12O05.crm"));
    EXPECT_EQ(nome(QStringLiteral("12345"), QDate(2026, 1, 7)), QStringLiteral("12345107.crm"));
    EXPECT_EQ(nome(QStringLiteral("12345"), QDate(2026, 11, 30)), QStringLiteral("12345N30.crm"));
    EXPECT_EQ(nome(QStringLiteral("12345"), QDate(2026, 12, 1)), QStringLiteral("12345D01.crm"));
    EXPECT_EQ(QFileInfo(TVorqBancoSicredi::NomeArquivoRemessaDoDia(dir, QStringLiteral("12345"), outubro)).absolutePath(),
              QFileInfo(dir).absoluteFilePath());

    // Each existing name moves to the next: .crm, .rm2 ... .rm9, .rm0, then the limit.
    QStringList esperados{QStringLiteral("12345O05.crm")};
    for (int i = 2; i <= 9; ++i)
        esperados << QStringLiteral("12345O05.rm%1").arg(i);
    esperados << QStringLiteral("12345O05.rm0");
    for (const QString& esperado : esperados) {
        // The name is asked for before the file exists. The function creates nothing and looks at
        // the files present, so touching first would move the answer on by one.
        EXPECT_EQ(nome(QStringLiteral("12345"), outubro), esperado);
        Tocar(QDir(dir).filePath(esperado));
    }
    try {
        nome(QStringLiteral("12345"), outubro);
        FAIL() << "the eleventh file of the day must be refused";
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
    }
    // Another day starts again.
    EXPECT_EQ(nome(QStringLiteral("12345"), outubro.addDays(1)), QStringLiteral("12345O06.crm"));
}

TEST_F(Sicredi, NomeDaRemessaPeloComponente)
{
    QTemporaryDir pasta;
    s.boleto.DirArqRemessa = pasta.path();
    const QDate hoje = QDate::currentDate();
    const QString mes = QStringLiteral("123456789OND").mid(hoje.month() - 1, 1);
    const QString esperado = QStringLiteral("12345") + mes + hoje.toString(QStringLiteral("dd")) + QStringLiteral(".crm");
    EXPECT_EQ(QFileInfo(s.Banco().CalcularNomeArquivoRemessa()).fileName(), esperado);

    // The whole remittance goes to that name; the next one of the day takes .rm2.
    s.Titulo();
    const QString primeiro = s.boleto.GerarRemessa(1);
    EXPECT_EQ(QFileInfo(primeiro).fileName(), esperado);
    EXPECT_TRUE(QFileInfo::exists(primeiro));
    // The first nine characters are code, month, day and the dot, so the extension alone changes.
    EXPECT_EQ(QFileInfo(s.boleto.GerarRemessa(2)).fileName(), esperado.left(9) + QStringLiteral("rm2"));

    // A name set by the caller wins over the name of the day.
    s.boleto.NomeArqRemessa = QStringLiteral("minha.rem");
    EXPECT_EQ(QFileInfo(s.Banco().CalcularNomeArquivoRemessa()).fileName(), QStringLiteral("minha.rem"));
}
