// The CNAB record engine: field formatting by kind, declarations checked, records written and
// read back, and bad lines of outside files reported by line and field.
#include <gtest/gtest.h>

#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"

using namespace zel::cnab;
using zel::cnab::campos::XEsquerda;
using zel::cnab::campos::ZerosDireita;
using zel::texto::Moeda;

namespace {

Moeda Reais(double v) { return Moeda::DeDouble(v); }

TEST(CnabRegistro, CamposFormatadosPeloTipo)
{
    struct Caso {
        const char* nome;
        Formato formato;
        Valor valor;
        QString esperado;
    };
    const Caso casos[] = {
        {"texto curto à direita", X(1, 6), QStringLiteral("abc"), QStringLiteral("abc   ")},
        {"texto longo cortado", X(1, 3), QStringLiteral("abcdef"), QStringLiteral("abc")},
        {"texto com zeros à esquerda", Z(1, 6), QStringLiteral("123"), QStringLiteral("000123")},
        // Digits are a number: the zeros on their left may go, no other digit.
        {"Z longo de zeros à esquerda", Z(1, 3), QStringLiteral("00123"), QStringLiteral("123")},
        {"dígito com brancos em volta", X(1, 1), QStringLiteral(" 7 "), QStringLiteral("7")},
        {"dígito zero que sobra", X(1, 1), QStringLiteral("00"), QStringLiteral("0")},
        {"palavras com algarismos cortadas", X(1, 8), QStringLiteral("Rua 7 de Setembro"), QStringLiteral("Rua 7 de")},
        {"quebra de linha vira branco", X(1, 5), QStringLiteral("a\r\nb"), QStringLiteral("a  b ")},
        {"inteiro", N(1, 5), qint64(42), QStringLiteral("00042")},
        {"inteiro zero", N(1, 3), qint64(0), QStringLiteral("000")},
        {"constante numérica", N(1, 4), QStringLiteral("7"), QStringLiteral("0007")},
        {"valor em centavos", V(1, 8), Reais(1234.56), QStringLiteral("00123456")},
        {"meio centavo para o par (baixo)", V(1, 4), Reais(0.125), QStringLiteral("0012")},
        {"meio centavo para o par (alto)", V(1, 4), Reais(0.135), QStringLiteral("0014")},
        {"data de seis", D6(1), QDate(2025, 3, 7), QStringLiteral("070325")},
        {"data de oito", D8(1), QDate(2025, 3, 7), QStringLiteral("07032025")},
        {"data vazia", D6(1), QDate(), QStringLiteral("000000")},
        {"data vazia de oito", D8(1), QDate(), QStringLiteral("00000000")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarCampo(c.formato, c.valor), c.esperado) << c.nome;
}

TEST(CnabRegistro, NumeroQueNaoCabeOuNegativoERecusado)
{
    // Cutting would send the bank another number: refused with the field named.
    try {
        FormatarCampo(N(10, 3, "agência"), qint64(12345));
        FAIL() << "aceitou número largo demais";
    } catch (const ErroCnab& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("agência (posições 10 a 12)"))) << e.Mensagem().toStdString();
    }
    EXPECT_THROW(FormatarCampo(V(1, 5), Reais(1000.00)), ErroCnab);
    EXPECT_THROW(FormatarCampo(V(1, 5), Reais(-1)), ErroCnab);
    EXPECT_THROW(FormatarCampo(N(1, 5), qint64(-1)), ErroCnab);
    EXPECT_THROW(FormatarCampo(N(1, 5), QStringLiteral("12a")), ErroCnab);
    // A value of another type than the field's kind is a fault of the declaration.
    EXPECT_THROW(FormatarCampo(N(1, 5), QDate(2025, 1, 1)), std::logic_error);
    EXPECT_THROW(FormatarCampo(X(1, 5), qint64(1)), std::logic_error);
}

// A branch digit of two characters in the one position its field has, an account longer than
// its field: the first digit alone would be another branch or account at the bank. Refused with
// the field and the value named, whatever the kind of text field, like the fields read whole.
TEST(CnabRegistro, DigitosQueNaoCabemSaoRecusadosNuncaCortados)
{
    const struct {
        Formato formato;
        const char* valor;
    } casos[] = {
        {X(58, 1, "dígito da agência"), "12"},
        {XEsquerda(385, 1, "dígito da conta"), "12"},
        {ZerosDireita(58, 1, "dígito da agência"), "12"},
        {Z(22, 1, "dígito da agência"), "12"},
        {Z(10, 3, "agência"), "1234"},
        {Z(22, 1, "dígito da agência"), "1X"},   // a zero-filled field holds a code whole, whatever it is
        {X(18, 4, "agência"), " 12345 "},
        {SemCorte(X(22, 1, "dígito da agência")), "1X"},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromLatin1(c.valor);
        try {
            const QString escrito = FormatarCampo(c.formato, valor);
            ADD_FAILURE() << c.formato.nome << " \"" << c.valor << "\" escrito como \"" << escrito.toStdString() << "\"";
        } catch (const ErroCnab& e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Campo %1 (posições %2 a %3): \"%4\" não cabe em %5 e não "
                                                   "pode ser cortado.")
                                        .arg(QString::fromUtf8(c.formato.nome))
                                        .arg(c.formato.posicao)
                                        .arg(c.formato.posicao + c.formato.tamanho - 1)
                                        .arg(valor)
                                        .arg(c.formato.tamanho == 1 ? QStringLiteral("1 posição")
                                                                    : QStringLiteral("%1 posições").arg(c.formato.tamanho)));
        }
    }
}

TEST(CnabRegistro, DeclaracaoComFuroSobreposicaoOuTamanhoErradoERecusada)
{
    struct Ctx {};
    using C = Campo<Ctx>;
    EXPECT_THROW((Registro<Ctx>("furo", 10, {Fixo<Ctx>(X(1, 4), QString()), Fixo<Ctx>(X(6, 5), QString())})),
                 std::logic_error);
    EXPECT_THROW((Registro<Ctx>("sobreposto", 10, {Fixo<Ctx>(X(1, 6), QString()), Fixo<Ctx>(X(6, 5), QString())})),
                 std::logic_error);
    EXPECT_THROW((Registro<Ctx>("curto", 10, {Fixo<Ctx>(X(1, 9), QString())})), std::logic_error);
    EXPECT_THROW((Registro<Ctx>("além do fim", 10, {Fixo<Ctx>(X(1, 11), QString())})), std::logic_error);
    EXPECT_NO_THROW((Registro<Ctx>("certo", 10, {C{X(1, 4)}, C{N(5, 6)}})));
}

struct Pessoa {
    QString nome;
    qint64 codigo = 0;
    Moeda valor;
    QDate data;
};

const Registro<Pessoa>& Declarado()
{
    static const Registro<Pessoa> r(
        "teste", 40,
        {
            Fixo<Pessoa>(X(1, 3), QStringLiteral("abc")),
            De<Pessoa>(X(4, 12, "nome"), [](const Pessoa& p) -> Valor { return p.nome; }),
            De<Pessoa>(N(16, 5, "código"), [](const Pessoa& p) -> Valor { return p.codigo; }),
            De<Pessoa>(V(21, 10, "valor"), [](const Pessoa& p) -> Valor { return p.valor; }),
            De<Pessoa>(D8(31, "data"), [](const Pessoa& p) -> Valor { return p.data; }),
            Fixo<Pessoa>(X(39, 2), QString()),
        },
        true);
    return r;
}

TEST(CnabRegistro, RegistroEscritoELidoDeVolta)
{
    const Pessoa p{QStringLiteral("joão ação"), 77, Reais(1500.5), QDate(2024, 2, 29)};
    const QString linha = Declarado().Escrever(p);
    // Upper case only for a-z: accented letters stay as they are.
    EXPECT_EQ(linha, QStringLiteral("ABCJOãO AçãO   00077000015005029022024  "));
    ASSERT_EQ(linha.size(), 40);

    const RegistroLido<Pessoa> leitura("teste", 40,
                                       {
                                           {X(4, 12), [](Pessoa& q, const Valor& v) { q.nome = Texto(v).trimmed(); }},
                                           {N(16, 5), [](Pessoa& q, const Valor& v) { q.codigo = Inteiro(v); }},
                                           {V(21, 10), [](Pessoa& q, const Valor& v) { q.valor = Quantia(v); }},
                                           {D8(31), [](Pessoa& q, const Valor& v) { q.data = Data(v); }},
                                       });
    Pessoa lida;
    leitura.Ler(linha, 1, lida);
    EXPECT_EQ(lida.nome, QStringLiteral("JOãO AçãO"));
    EXPECT_EQ(lida.codigo, 77);
    EXPECT_EQ(lida.valor, Reais(1500.5));
    EXPECT_EQ(lida.data, QDate(2024, 2, 29));
}

TEST(CnabRegistro, LinhaRuimDeArquivoDeForaENomeadaENaoMudaNada)
{
    struct Caso {
        const char* nome;
        Formato formato;
        QString linha;
        QString trecho; // part of the message
    };
    const Caso casos[] = {
        {"linha curta", N(5, 4, "valor"), QStringLiteral("12345"), QStringLiteral("a linha tem só 5 posições")},
        {"número com letra", N(1, 4, "valor"), QStringLiteral("12a4"), QStringLiteral("\"12a4\" não é numérico")},
        {"número em branco", V(1, 4, "valor"), QStringLiteral("    "), QStringLiteral("não é numérico")},
        {"data impossível", D6(1, "vencimento"), QStringLiteral("310225"), QStringLiteral("\"310225\" não é uma data")},
        {"data com letra", D8(1, "vencimento"), QStringLiteral("0102202X"), QStringLiteral("não é uma data")},
    };
    for (const auto& c : casos) {
        try {
            LerCampo(c.linha, 7, c.formato);
            ADD_FAILURE() << c.nome << ": aceito";
        } catch (const ErroCnab& e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Linha 7, campo ")) && e.Mensagem().contains(c.trecho))
                << c.nome << ": " << e.Mensagem().toStdString();
        }
    }
    // Zeros, blanks and day 00 are "no date".
    EXPECT_FALSE(Data(LerCampo(QStringLiteral("000000"), 1, D6(1))).isValid());
    EXPECT_FALSE(Data(LerCampo(QStringLiteral("      "), 1, D6(1))).isValid());
    EXPECT_FALSE(Data(LerCampo(QStringLiteral("00032025"), 1, D8(1))).isValid());

    // A record whose last field is bad leaves the context as it was.
    int chamadas = 0;
    const RegistroLido<int> r("teste", 10,
                              {{N(1, 2), [&](int&, const Valor&) { ++chamadas; }}, {N(9, 2), [&](int&, const Valor&) { ++chamadas; }}});
    int ctx = 0;
    EXPECT_THROW(r.Ler(QStringLiteral("12      x1"), 3, ctx), ErroCnab);
    EXPECT_THROW(r.Ler(QStringLiteral("12      11 "), 3, ctx), ErroCnab); // 11 positions, layout 10
    EXPECT_EQ(chamadas, 0);
    r.Ler(QStringLiteral("12      11"), 3, ctx);
    EXPECT_EQ(chamadas, 2);
}

TEST(CnabRegistro, CentavosComMeioParaOPar)
{
    EXPECT_EQ(Centavos(Moeda::DeUnidades(12345)), 123);  // 1.2345
    EXPECT_EQ(Centavos(Moeda::DeUnidades(12350)), 124);  // 1.2350 -> 1.24
    EXPECT_EQ(Centavos(Moeda::DeUnidades(12250)), 122);  // 1.2250 -> 1.22
    EXPECT_EQ(Centavos(Moeda::DeUnidades(-12350)), -124);
    EXPECT_EQ(DeCentavos(123).Unidades(), 12300);
}

} // namespace
