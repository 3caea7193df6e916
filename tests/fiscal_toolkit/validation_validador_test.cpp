#include "fiscal_toolkit/validation/validador.h"

#include "util_print_qstring.h"

#include <gtest/gtest.h>

#include <random>

using namespace vorq;

namespace validation_validador_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Reference check digits written from the public rule, independent of the validator.
QString dvCPF(const QString& nove)
{
    QString d = nove;
    for (int k = 0; k < 2; ++k) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i)
            soma += (d[i].unicode() - '0') * (d.size() + 1 - i);
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

QString dvCNPJ(const QString& doze)
{
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString d = doze;
    for (const int* p : {p1, p2}) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i)
            soma += (d[i].unicode() - '0') * p[i];
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

bool referenciaValida(const QString& d, bool cpf)
{
    return cpf ? dvCPF(d.left(9)) == d && !QString(11, d[0]).startsWith(d) : dvCNPJ(d.left(12)) == d;
}

TEST(Validador, CpfMessages)
{
    EXPECT_EQ(MensagemValidacaoCPF("111.111.111-11"), u("CPF inválido !"));
    EXPECT_EQ(MensagemValidacaoCPF("11111111111"), u("CPF inválido !"));
    EXPECT_EQ(MensagemValidacaoCPF("529.982.247-25"), "");
    EXPECT_EQ(MensagemValidacaoCPF("52998224726"), u("CPF inválido."));
    EXPECT_EQ(MensagemValidacaoCPF("5299822472"), u("CPF deve ter 11 dígitos. (Apenas números)"));
    EXPECT_EQ(MensagemValidacaoCPF(""), u("CPF não pode ser vazio."));

    TVorqValidador v;
    v.TipoDocto = docCPF;
    v.ExibeDigitoCorreto = true;
    v.setDocumento("52998224726");
    EXPECT_EQ(v.MsgErro(), u("Função Validar não foi chamada"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), u("CPF inválido... Dígito calculado: 25"));
    EXPECT_EQ(v.DigitoCalculado(), "25");

    v.ExibeDigitoCorreto = false;
    v.AjustarTamanho = true;
    v.setDocumento("191");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), "00000000191");
    EXPECT_EQ(v.Formatar(), "000.000.001-91");
}

TEST(Validador, EventRaiseAndEmptyDocuments)
{
    TVorqValidador v;
    v.TipoDocto = docCNPJ;
    QString recebida;
    v.OnMsgErro = [&](const QString& m) { recebida = m; };
    v.RaiseExcept = true;
    v.setDocumento("11.222.333/0001-80");
    try {
        v.Validar();
        FAIL() << "no exception";
    } catch (const EVorqValidador& e) {
        EXPECT_EQ(e.Mensagem, u("CNPJ inválido."));
    }
    EXPECT_EQ(recebida, u("CNPJ inválido."));  // the event runs before the exception
    v.RaiseExcept = false;
    v.ExibeDigitoCorreto = true;
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), u("CNPJ inválido... Digito calculado: 81"));
    v.setDocumento("11222333000181");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.Formatar(), "11.222.333/0001-81");
    v.setDocumento("00000000000000");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), u("CNPJ inválido."));

    v.setDocumento("  ");
    v.PermiteVazio = true;
    EXPECT_TRUE(v.Validar());
    v.PermiteVazio = false;
    v.TipoDocto = docCNH;
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), u("Carteira Nacional de Habilitação não pode ser vazio."));
}

TEST(Validador, GeneratedCpfAndCnpjPassAndSingleDigitChangesFail)
{
    std::mt19937 rng(20180115);
    std::uniform_int_distribution<int> dig(0, 9);
    int aceitasPelaRegra = 0;
    for (int n = 0; n < 500; ++n) {
        for (const bool cpf : {true, false}) {
            QString corpo;
            for (int i = 0; i < (cpf ? 9 : 12); ++i)
                corpo += QChar('0' + dig(rng));
            const QString doc = cpf ? dvCPF(corpo) : dvCNPJ(corpo);
            if (cpf && QString(11, doc[0]) == doc)
                continue;
            const auto msg = [&](const QString& d) { return cpf ? MensagemValidacaoCPF(d) : MensagemValidacaoCNPJ(d); };
            ASSERT_EQ(msg(doc), "") << doc.toStdString();
            for (int pos = 0; pos < doc.size(); ++pos) {
                for (int delta = 1; delta <= 9; ++delta) {
                    QString m = doc;
                    m[pos] = QChar('0' + (doc[pos].unicode() - '0' + delta) % 10);
                    // The check digits catch every change except the rare ones where both
                    // remainders map to digit 0; the validator must agree with the rule.
                    const bool esperado = referenciaValida(m, cpf);
                    aceitasPelaRegra += esperado;
                    EXPECT_EQ(msg(m).isEmpty(), esperado) << m.toStdString();
                    if (pos >= doc.size() - 2)
                        EXPECT_FALSE(msg(m).isEmpty()) << m.toStdString();
                }
            }
        }
    }
    EXPECT_LT(aceitasPelaRegra, 500);  // out of about 112000 changes
}

TEST(Validador, OtherKinds)
{
    struct Caso { TVorqValTipoDocto tipo; const char* doc; const char* compl_; const char* msg; };
    const Caso casos[] = {
        {docUF, "sp", "", ""},
        {docUF, "EX", "", ""},
        {docUF, "XX", "", "UF inválido: XX"},
        {docUF, "S,P", "", "UF inválido: S,P"},
        {docNumCheque, "1234560", "", ""},
        {docNumCheque, "1234567", "", "Número de Cheque inválido."},
        {docNumCheque, "12a", "", "Digite apenas os números do Cheque"},
        {docPIS, "120.5643.155-8", "", ""},
        {docPIS, "12056431557", "", "PIS inválido."},
        {docPIS, "1205643155", "", "PIS deve ter 11 dígitos. (Apenas números)"},
        {docCEP, "01310-100", "SP", ""},
        {docCEP, "01310-100", "", ""},
        {docCEP, "01310-100", "RJ", "CEP inválido para RJ !"},
        {docCEP, "01310-100", "sp", "UF inválido: sp"},
        {docCEP, "00999999", "", "CEP inválido !"},
        {docCEP, "78950000", "", "CEP inválido !"},
        {docCEP, "69915000", "AC", ""},
        {docCEP, "1234567", "", "CEP deve ter 8 dígitos. (Apenas números)"},
        {docCartaoCredito, "4111111111111111", "", ""},
        {docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
        {docCartaoCredito, "4111-x", "", "Cartão deve ter apenas Números"},
        {docSuframa, "200106023", "", ""},
        {docSuframa, "200106024", "", "Número SUFRAMA inválido."},
        {docSuframa, "20010602", "", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
        {docGTIN, "7891000315507", "", ""},
        {docGTIN, "96385074", "", ""},
        {docGTIN, "036000291452", "", ""},
        {docGTIN, "17891000315504", "", ""},
        {docGTIN, "7891000315508", "", "Código GTIN inválido."},
        {docGTIN, "78910003155", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
        {docGTIN, "SEM GTIN", "", "Código GTIN inválido, o código GTIN deve conter somente números."},
        {docRenavam, "00639884962", "", ""},
        {docRenavam, "00639884963", "", "RENAVAM inválido."},
        {docRenavam, "639884962", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
        {docEmail, "nome@empresa.com.br", "", ""},
        {docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
        {docEmail, "nome@@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome@empresa.com.", "", "e-mail inválido!"},
        {docEmail, " nome@empresa.com", "", "e-mail inválido!"},
        {docEmail, "no me@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome.@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome@empresacom", "", "e-mail inválido!"},
        {docEmail, "joão@empresa.com", "", "e-mail inválido!"},
        // The forms mail servers take: tags with "+", the other special characters of a local
        // part, quoted local parts, address literals.
        {docEmail, "joao+nfe@empresa.com.br", "", ""},
        {docEmail, "o'neil@empresa.com.br", "", ""},
        {docEmail, "a.b_c-d@sub-dominio.empresa.com.br", "", ""},
        {docEmail, "!#$%&'*+-/=?^_`{|}~@empresa.com", "", ""},
        {docEmail, "NOME@EMPRESA.COM.BR", "", ""},
        {docEmail, "nome@123.com.br", "", ""},
        {docEmail, "\"joao silva\"@empresa.com.br", "", ""},
        {docEmail, "\"a\\\"b@c\"@empresa.com", "", ""},
        {docEmail, "nome@[192.168.10.1]", "", ""},
        {docEmail, "nome@[IPv6:2001:db8::1]", "", ""},
        {docEmail, ".nome@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome..x@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome(x)@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome;x@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome@-empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome@empresa-.com", "", "e-mail inválido!"},
        {docEmail, "nome@empresa..com", "", "e-mail inválido!"},
        {docEmail, "nome@emp_resa.com", "", "e-mail inválido!"},
        {docEmail, "nome@empresa.com ", "", "e-mail inválido!"},
        {docEmail, "\"sem fim@empresa.com", "", "e-mail inválido!"},
        {docEmail, "\"a\"b\"@empresa.com", "", "e-mail inválido!"},
        {docEmail, "nome@[300.1.1.1]", "", "e-mail inválido!"},
        {docEmail, "@empresa.com.br", "", "e-mail inválido!"},
        {docCNH, "02650306461", "", ""},
        {docCNH, "02650306462", "", "C.N.H. Inválida !!"},
        {docCNH, "22222222222", "", "C.N.H. não deve conter números repetidos !"},
        {docCNH, "123", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MensagemValidacao(c.tipo, u(c.doc), u(c.compl_)), u(c.msg)) << c.doc;
}

TEST(Validador, Masks)
{
    struct Caso { QString obtido; const char* esperado; };
    const Caso casos[] = {
        {FormatarCPF("52998224725"), "529.982.247-25"},
        {FormatarCPF("191"), "000.000.001-91"},
        {FormatarCNPJ("11222333000181"), "11.222.333/0001-81"},
        {FormatarCNPJouCPF(""), ""},
        {FormatarCNPJouCPF("11.222.333/0001-81"), "11.222.333/0001-81"},
        {FormatarCNPJouCPF("191"), "000.000.001-91"},
        {FormatarCEP("12345"), "12345-000"},
        {FormatarCEP("1234"), "01234-000"},
        {FormatarCEP("01310-100"), "01310-100"},
        {FormatarCEPNumero(1310100), "01310-100"},
        {FormatarCEPNumero(0), "00000-000"},
        {FormatarNumCheque("123"), "000012-3"},
        {FormatarPIS("12056431556"), "12.05643.155.6"},
        {FormatarSUFRAMA("x.1"), "x.1"},
        {FormatarFone("08001234567"), "0800-123-4567"},
        {FormatarFone("1132145678"), "(11)3214-5678"},
        {FormatarFone("011987654321"), "(11)98765-4321"},
        {FormatarFone("32145678", "11"), "(11)3214-5678"},
        {FormatarFone("32145678"), "3214-5678"},
        {FormatarFone("987654321"), "98765-4321"},
        {FormatarFone("551132145678"), "+55(11)3214-5678"},
        {FormatarFone("5511987654321"), "+55(11)98765-4321"},
        {FormatarFone("000"), ""},
        {PreencherMascara(" 12 ", "**-**"), "00-12"},
        {PreencherMascara("123456", "**-**"), "34-56"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, u(c.esperado));
}

} // namespace validation_validador_test
