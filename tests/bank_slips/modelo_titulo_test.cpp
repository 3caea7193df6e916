// The slip model on its own: the setters' checks and padding, protest dates, the standard
// messages, the bank choice and the printer link. No database.
#include "bank_slips/util_boleto.h"
#include "bank_slips/vorq_boleto.h"
#include "modelo_impressao_qt.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace modelo_titulo_test {

// The message of the EVorqBoleto that f raises (empty when it raises none).
template <class F>
QString mensagem(F&& f)
{
    try {
        f();
    } catch (const EVorqBoleto& e) {
        return e.Mensagem();
    }
    return {};
}

// Friday 10 January 2025.
const QDate kSexta(2025, 1, 10);

TEST(ModeloTitulo, NossoNumeroKeepsDigitsPadsToTheBankMaximumAndRefusesLonger)
{
    TVorqBoleto b;  // no bank chosen: maximum 10
    TVorqTitulo& t = b.CriarTituloNaLista();
    t.setNossoNumero("12-3");
    EXPECT_EQ(t.NossoNumero(), "0000000123");
    t.setNossoNumero("1234567890");
    EXPECT_EQ(t.NossoNumero(), "1234567890");
    EXPECT_EQ(mensagem([&] { t.setNossoNumero("12345678901"); }), "Tamanho Máximo do Nosso Número é: 10");
    EXPECT_EQ(t.NossoNumero(), "1234567890") << "a refused value leaves the stored one";

    b.Banco().setTamanhoMaximoNossoNum(5);
    EXPECT_EQ(mensagem([&] { t.setNossoNumero("123456"); }), "Tamanho Máximo do Nosso Número é: 5");
    t.setNossoNumero("7");
    EXPECT_EQ(t.NossoNumero(), "00007");
}

TEST(ModeloTitulo, BranchAccountAndPortfolioFollowTheChosenBanksWidths)
{
    TVorqBoleto b;
    b.Banco().setTipoCobranca(cobBradesco);  // branch 4, account 7, portfolio 2
    TVorqCedente& c = b.Cedente();
    struct Caso { const char* valor; const char* conta; const char* agencia; };
    const Caso casos[] = {
        {"1234", "0001234", "1234"},
        {"12", "0000012", "0012"},
        {"1234-5", "1234-5", "1234-5"},
        {"0", "0", "0"},
        {"12A", "12A", "12A"},
        {" 77 ", "0000077", "0077"},
        {"000001234", "0001234", "1234"},  // zeros on the left are no digits of the number
        {"", "", ""},
    };
    for (const Caso& k : casos) {
        c.setConta(k.valor);
        c.setAgencia(k.valor);
        EXPECT_EQ(c.Conta(), k.conta) << k.valor;
        EXPECT_EQ(c.Agencia(), k.agencia) << k.valor;
    }
    // More digits than the bank's width: refused naming the field, never cut to the first ones
    // (another account at the bank); the value kept before stays.
    c.setConta("12");
    c.setAgencia("12");
    EXPECT_EQ(mensagem([&] { c.setConta("123456789"); }),
              "Campo conta: \"123456789\" não cabe em 7 posições e não pode ser cortado.");
    EXPECT_EQ(c.Conta(), "0000012");
    EXPECT_EQ(mensagem([&] { c.setAgencia("0012345"); }),
              "Campo agência: \"12345\" não cabe em 4 posições e não pode ser cortado.");
    EXPECT_EQ(c.Agencia(), "0012");
    // The same account given again after another bank was chosen takes that bank's width, though
    // it reads as the one kept (Itaú's five digits, then Banestes's eleven).
    b.Banco().setTipoCobranca(cobItau);
    c.setConta("12345");
    EXPECT_EQ(c.Conta(), "12345");
    b.Banco().setTipoCobranca(cobBanestes);
    c.setConta("12345");
    EXPECT_EQ(c.Conta(), "00000012345");
    b.Banco().setTipoCobranca(cobBradesco);

    TVorqTitulo& t = b.CriarTituloNaLista();
    t.setCarteira("9");
    EXPECT_EQ(t.Carteira(), "09");
    t.setCarteira("RG");
    EXPECT_EQ(t.Carteira(), "RG");
    t.setCarteira("0");
    EXPECT_EQ(t.Carteira(), "0");
    // a portfolio number wider than the bank's is refused, not cut into another portfolio
    EXPECT_EQ(mensagem([&] { t.setCarteira("109"); }),
              "Campo carteira: \"109\" não cabe em 2 posições e não pode ser cortado.");
    EXPECT_EQ(t.Carteira(), "0");

    TVorqBoleto semBanco;  // portfolio width 0: a number leaves nothing
    TVorqTitulo& u = semBanco.CriarTituloNaLista();
    u.setCarteira("9");
    EXPECT_EQ(u.Carteira(), "");
}

TEST(ModeloTitulo, InterestAndGenerationCodesMustBeAcceptedByTheBank)
{
    TVorqBoleto b;  // accepts interest codes "12" and generation codes "0".."9"
    TVorqTitulo& t = b.CriarTituloNaLista();
    EXPECT_EQ(t.CodigoGeracao(), "2");
    t.setCodigoMora("1");
    EXPECT_EQ(t.CodigoMora(), "1");
    const QString recusa = "Código de Mora/Juros informado não é permitido para este banco!";
    EXPECT_EQ(mensagem([&] { t.setCodigoMora("3"); }), recusa);
    EXPECT_EQ(mensagem([&] { t.setCodigoMora(""); }), recusa);
    EXPECT_EQ(t.CodigoMora(), "1");
    EXPECT_EQ(mensagem([&] { t.setCodigoMora("1"); }), "") << "an unchanged code is not checked again";

    t.setCodigoGeracao("7");
    EXPECT_EQ(t.CodigoGeracao(), "7");
    EXPECT_EQ(mensagem([&] { t.setCodigoGeracao("A"); }), "Código de Geração Inválido!");
    EXPECT_EQ(mensagem([&] { t.setCodigoGeracao(""); }), "Código de Geração Inválido!");
    EXPECT_EQ(t.CodigoGeracao(), "7");
}

TEST(ModeloTitulo, ProtestDateAndDaysFollowEachOther)
{
    TVorqBoleto b;
    struct Caso {
        TVorqTipoDiasIntrucao tipo;
        int dias;
        QDate esperada;
    };
    const Caso casos[] = {
        {diUteis, 1, QDate(2025, 1, 13)},    // Friday + 1 working day: Monday
        {diCorridos, 1, QDate(2025, 1, 11)}, // Friday + 1 calendar day: Saturday
        {diUteis, 5, QDate(2025, 1, 17)},
        {diCorridos, 30, QDate(2025, 2, 9)},
    };
    for (const Caso& k : casos) {
        TVorqTitulo& t = b.CriarTituloNaLista();
        t.setVencimento(kSexta);
        t.setTipoDiasProtesto(k.tipo);
        t.setDiasDeProtesto(k.dias);
        EXPECT_EQ(t.DataProtesto(), k.esperada) << k.dias;
        EXPECT_EQ(t.DiasDeProtesto(), k.dias);
    }

    // Days first, kind afterwards: the date is worked out again for the new kind.
    TVorqTitulo& t = b.CriarTituloNaLista();
    t.setVencimento(kSexta);
    t.setDiasDeProtesto(1);
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 1, 11));
    t.setTipoDiasProtesto(diUteis);
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 1, 13));

    // A date typed for working days falls on a working day and the days follow from it.
    t.setDataProtesto(QDate(2025, 1, 18));  // Saturday
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 1, 20));
    EXPECT_EQ(t.DiasDeProtesto(), 6);
    // A later due date keeps the protest date and counts the days again.
    t.setVencimento(QDate(2025, 1, 15));
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 1, 20));
    EXPECT_EQ(t.DiasDeProtesto(), 3);

    // Calendar days from a typed date; no due date: nothing is worked out.
    TVorqTitulo& u = b.CriarTituloNaLista();
    u.setDiasDeProtesto(4);
    EXPECT_FALSE(u.DataProtesto().isValid());
    u.setVencimento(kSexta);
    EXPECT_EQ(u.DataProtesto(), QDate(2025, 1, 14));
    u.setDataProtesto(QDate(2025, 1, 25));
    EXPECT_EQ(u.DataProtesto(), QDate(2025, 1, 25)) << "calendar days keep a Saturday";
    EXPECT_EQ(u.DiasDeProtesto(), 15);
}

TEST(ModeloTitulo, StandardMessagesInOrderWithBrazilianFormats)
{
    TVorqBoleto b;
    TVorqTitulo& t = b.CriarTituloNaLista();
    QStringList linhas;
    b.AdicionarMensagensPadroes(t, linhas);
    EXPECT_TRUE(linhas.isEmpty()) << "nothing set, nothing said";

    t.setVencimento(kSexta);
    t.ValorDocumento = 1500;
    t.setTipoDiasProtesto(diUteis);
    t.setDiasDeProtesto(3);
    t.ValorAbatimento = 12.5;
    t.ValorDesconto = 1234.5;
    t.DataDesconto = QDate(2025, 1, 5);
    t.setCodigoMora("2");
    t.ValorMoraJuros = 0.33;
    t.DataMoraJuros = kSexta;  // the same day as the due date: from the next day
    t.PercentualMulta = 2;
    t.DataMulta = kSexta;
    t.DataLimitePagto = QDate(2025, 1, 30);
    b.AdicionarMensagensPadroes(t, linhas);
    EXPECT_EQ(linhas, (QStringList{
                          "Protestar no 3º dia útil após o vencimento",
                          "Conceder abatimento de R$ 12,50 para pagamento ate 10/01/2025",
                          "Conceder desconto de R$ 1.234,50 para pagamento até 05/01/2025",
                          "Cobrar juros de 0,33% por dia de atraso para pagamento a partir de 11/01/2025",
                          "Cobrar Multa de R$ 30,00 a partir 11/01/2025",
                          "Não Receber após 20 dias",
                      }));

    // The other wording of each line.
    TVorqTitulo& u = b.CriarTituloNaLista();
    u.setVencimento(kSexta);
    u.ValorDocumento = 100;
    u.setDiasDeProtesto(5);  // calendar days
    u.ValorDesconto = 2;
    u.setCodigoMora("1");
    u.ValorMoraJuros = 0.5;
    u.PercentualMulta = 7.5;
    u.MultaValorFixo = true;
    u.DataLimitePagto = kSexta;
    linhas.clear();
    b.AdicionarMensagensPadroes(u, linhas);
    EXPECT_EQ(linhas, (QStringList{
                          "Protestar em 5 dias corridos após o vencimento",
                          "Conceder desconto de R$ 2,00 por dia de antecipaçao",
                          "Cobrar juros de R$ 0,50 por dia de atraso",
                          "Cobrar Multa de R$ 7,50 após o vencimento.",
                          "Não Receber após o Vencimento",
                      }));

    b.ImprimirMensagemPadrao = false;
    linhas.clear();
    b.AdicionarMensagensPadroes(t, linhas);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(ModeloBanco, ChangingTheBankReplacesTheLayoutAndADefaultPaymentPlace)
{
    TVorqBoleto b;
    EXPECT_EQ(b.Banco().Numero(), 0);
    EXPECT_EQ(b.Banco().Nome(), "Não definido");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");

    b.Banco().setTipoCobranca(cobBradesco);
    EXPECT_EQ(b.Banco().Numero(), 237);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Bradesco")
        << "the old default follows the new bank";
    const TVorqBancoClass* layout = &b.Banco().BancoClass();
    b.Banco().setTipoCobranca(cobBradesco);
    EXPECT_EQ(&b.Banco().BancoClass(), layout) << "the same bank keeps its layout";

    b.Banco().setLocalPagamento("Em qualquer banco   ");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Em qualquer banco");
    b.Banco().setTipoCobranca(cobNenhum);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Em qualquer banco") << "a typed text survives the change";

    // A title takes the payment place of the moment it is made.
    TVorqTitulo& t = b.CriarTituloNaLista();
    EXPECT_EQ(t.LocalPagamento, "Em qualquer banco");
}

TEST(ModeloBanco, BankNumberOfAReturnFileToItsLayout)
{
    const std::pair<int, TVorqTipoCobranca> casos[] = {
        {1, cobBancoDoBrasil}, {8, cobSantander},    {33, cobSantander},       {353, cobSantander},
        {21, cobBanestes},     {41, cobBanrisul},    {85, cobBancoCECRED},     {104, cobCaixaEconomica},
        {237, cobBradesco},    {341, cobItau},       {389, cobBancoMercantil}, {399, cobHSBC},
        {422, cobSafraBradesco}, {748, cobSicred},   {756, cobBancoob},
    };
    for (const auto& [numero, tipo] : casos)
        EXPECT_EQ(TVorqBoleto::GetTipoCobranca(numero), tipo) << numero;
    EXPECT_EQ(mensagem([] { TVorqBoleto::GetTipoCobranca(70); }),
              "Erro ao configurar o tipo de cobrança.\nNúmero do Banco inválido: 70")
        << "BRB is chosen only explicitly";

    // An account's bank number chooses that bank's own layout: the banks with a layout of their
    // own and no number in the return table once fell on the HSBC layout.
    const std::pair<const char*, TVorqTipoCobranca> contas[] = {
        {"1", cobBancoDoBrasil},    {"001", cobBancoDoBrasil},  {"33", cobSantander},       {"0033", cobSantander},
        {"353", cobSantander},      {"8", cobSantander},        {"21", cobBanestes},        {"041", cobBanrisul},
        {"104", cobCaixaEconomica}, {"237", cobBradesco},       {"341", cobItau},           {"389", cobBancoMercantil},
        {"748", cobSicred},         {"756", cobBancoob},        {"399", cobHSBC},           {"3", cobBancoDaAmazonia},
        {"003", cobBancoDaAmazonia}, {"4", cobBancoDoNordeste}, {"70", cobBRB},             {"070", cobBRB},
        {"422", cobBancoSafra},     {"85", cobBancoCECRED},     {"320", cobBicBanco},       {" 237 ", cobBradesco},
    };
    for (const auto& [texto, tipo] : contas)
        EXPECT_EQ(TUtil::GetBanco(texto), tipo) << texto;

    // A number without a layout, or no number at all, is refused by name, never given another
    // bank's layout.
    const std::pair<const char*, const char*> recusados[] = {
        {"77", "O banco 077 não tem leiaute de boleto e CNAB neste sistema"},
        {"1234", "O banco 1234 não tem leiaute de boleto e CNAB neste sistema"},
        {"0", "Número do banco da conta inválido: \"0\""},
        {"abc", "Número do banco da conta inválido: \"abc\""},
        {"", "Número do banco da conta inválido: \"\""},
    };
    for (const auto& [texto, trecho] : recusados) {
        const char* const numero = texto;
        const QString m = mensagem([&] { TUtil::GetBanco(QString::fromUtf8(numero)); });
        EXPECT_TRUE(m.startsWith("Erro ao configurar o tipo de cobrança.\n")) << texto << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(trecho))) << texto << ": " << m.toStdString();
    }
}

// The bank account's stored slip codes: every listed code, and codes outside the lists (0, a
// negative one, one past the end) fall to the first kind.
TEST(ModeloBoleto, AccountSlipCodesToComponentKinds)
{
    const struct {
        int codigo;
        TVorqBolLayOut layout;
        TVorqResponEmissao emissao;
        TVorqCaracTitulo carac;
    } casos[] = {
        {1, lPadrao, tbCliEmite, tcSimples},
        {2, lCarne, tbBancoEmite, tcVinculada},
        {3, lFatura, tbBancoReemite, tcCaucionada},
        {4, lPadraoEntrega, tbBancoNaoReemite, tcDescontada},
        {5, lPadrao, tbCliEmite, tcVendor},
        {6, lPadrao, tbCliEmite, tcSimples},
        {0, lPadrao, tbCliEmite, tcSimples},
        {-2, lPadrao, tbCliEmite, tcSimples},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(TUtil::GetLayoutBoleto(c.codigo), c.layout);
        EXPECT_EQ(TUtil::GetResponsavelEmissao(c.codigo), c.emissao);
        EXPECT_EQ(TUtil::GetCaracTitulo(c.codigo), c.carac);
    }
}

TEST(ModeloBoleto, BeneficiaryChecksAndDocument)
{
    TVorqBoleto b;
    TVorqCedente& c = b.Cedente();
    EXPECT_EQ(mensagem([&] { b.ChecarDadosObrigatorios(); }), "Informações do Cedente incompletas");
    c.Nome = "Zelmora Ind. Ltda";
    c.setAgencia("1234");
    c.setConta("99");
    EXPECT_EQ(mensagem([&] { b.ChecarDadosObrigatorios(); }), "Informações do Cedente incompletas")
        << "digits are required";
    b.Banco().setTipoCobranca(cobBanestes);
    EXPECT_EQ(mensagem([&] { b.ChecarDadosObrigatorios(); }), "") << "Banestes needs no digits";
    b.Banco().setTipoCobranca(cobNenhum);
    c.AgenciaDigito = "5";
    c.ContaDigito = "X";
    EXPECT_EQ(mensagem([&] { b.ChecarDadosObrigatorios(); }), "");

    EXPECT_EQ(c.TipoInscricao(), pJuridica);
    c.setCNPJCPF("11222333000181");
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    EXPECT_FALSE(mensagem([&] { c.setCNPJCPF("11.222.333/0001-82"); }).isEmpty());
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    c.setTipoInscricao(pFisica);
    c.setCNPJCPF("123.456.789-09");
    EXPECT_EQ(c.CNPJCPF(), "123.456.789-09");
    c.setCNPJCPF("  ");
    EXPECT_EQ(c.CNPJCPF(), "  ");
}

TEST(ModeloBoleto, TitlesTakeTheComponentsDefaultsWhenMade)
{
    TVorqBoleto b;
    b.Cedente().ResponEmissao = tbBancoEmite;
    b.Cedente().CaracTitulo = tcDescontada;
    TVorqTitulo& t = b.CriarTituloNaLista();
    EXPECT_EQ(t.CarteiraEnvio, tceBanco);
    EXPECT_EQ(t.CaracTitulo, tcDescontada);
    EXPECT_EQ(t.EspecieDoc, "DM");
    EXPECT_EQ(t.Aceite, atNao);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRemessaRegistrar);
    EXPECT_TRUE(t.DataProcessamento.isValid());
    b.Cedente().ResponEmissao = tbCliEmite;
    EXPECT_EQ(b.CriarTituloNaLista().CarteiraEnvio, tceCedente);
    EXPECT_EQ(b.ListadeBoletos().Count(), 2);
    EXPECT_EQ(b.ListadeBoletos().IndexOf(&t), 0);
    b.ListadeBoletos().Clear();
    EXPECT_EQ(b.ListadeBoletos().Count(), 0);

    const TVorqOcorrenciasRemessa o = TVorqBoleto::GetOcorrenciasRemessa();
    ASSERT_EQ(o.size(), 47u);
    EXPECT_EQ(o[0].Descricao, "Remessa Registrar");
    EXPECT_EQ(o[40].Tipo, toRemessaAlterarNumeroDiasProtesto);
    EXPECT_EQ(o[46].Tipo, toRemessaAlterarDevolucaoProtesto);
    EXPECT_EQ(o[46].Descricao, "Retorno Registro Recusado");
    EXPECT_EQ(TipoDescontoToString(tdPercentualAteDataInformada), "2");
}

TEST(ModeloBoleto, PrinterLinkBothWaysAndBookletInstalments)
{
    auto impressora = std::make_unique<TVorqBoletoFCClass>();
    TVorqTitulo* titulo = nullptr;
    {
        TVorqBoleto b;
        TVorqTitulo& t = b.CriarTituloNaLista();
        // Without a printer there is no booklet to check against.
        t.setParcela(3);
        EXPECT_EQ(t.Parcela(), 3);
        t.setParcela(0);

        b.setVorqBoletoFC(impressora.get());
        EXPECT_EQ(impressora->VorqBoleto(), &b);
        impressora->LayOut = lCarne;
        t.setTotalParcelas(12);
        t.setParcela(12);
        EXPECT_EQ(mensagem([&] { t.setParcela(13); }),
                  "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
        EXPECT_EQ(mensagem([&] { t.setTotalParcelas(11); }),
                  "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
        EXPECT_EQ(t.Parcela(), 12);
        EXPECT_EQ(t.TotalParcelas(), 12);
        impressora->LayOut = lPadrao;
        t.setTotalParcelas(1);
        EXPECT_EQ(t.TotalParcelas(), 1);

        // A printer moved to another component leaves the first.
        TVorqBoleto outro;
        impressora->setVorqBoleto(&outro);
        EXPECT_EQ(b.VorqBoletoFC(), nullptr);
        EXPECT_EQ(outro.VorqBoletoFC(), impressora.get());
        b.setVorqBoletoFC(impressora.get());
        EXPECT_EQ(outro.VorqBoletoFC(), nullptr);
        titulo = &t;
    }
    EXPECT_EQ(impressora->VorqBoleto(), nullptr) << "the component's end clears the printer's link";
    (void)titulo;

    TVorqBoleto b;
    {
        TVorqBoletoFCClass p;
        b.setVorqBoletoFC(&p);
    }
    EXPECT_EQ(b.VorqBoletoFC(), nullptr) << "the printer's end clears the component's link";

    TVorqBoletoFCClass p;
    p.setNomeArquivo("boleto.pdf");
    EXPECT_TRUE(p.NomeArquivo().endsWith("boleto.pdf"));
    EXPECT_NE(p.NomeArquivo(), "boleto.pdf");
    p.setNomeArquivo("/tmp/x/boleto.pdf");
    EXPECT_EQ(p.NomeArquivo(), "/tmp/x/boleto.pdf");
}

// A message's lines as the remittances read them: every CR LF, CR or LF ends a line, and an empty
// line stays one.
TEST(ModeloTitulo, MessageTextSplitsAtEveryKindOfLineBreak)
{
    const struct {
        const char* texto;
        QStringList linhas;
    } casos[] = {
        {"", {""}},
        {"Linha 1", {"Linha 1"}},
        {"Linha 1\r\nLinha 2", {"Linha 1", "Linha 2"}},
        {"Linha 1\rLinha 2\nLinha 3", {"Linha 1", "Linha 2", "Linha 3"}},
        {"Linha 1\n\r\nLinha 3\r\n", {"Linha 1", "", "Linha 3", ""}},
        {"\n\rA", {"", "", "A"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LinhasDoTexto(QString::fromLatin1(c.texto)), c.linhas) << c.texto;
}

} // namespace modelo_titulo_test
