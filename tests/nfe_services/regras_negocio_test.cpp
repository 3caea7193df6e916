/*
 * Exercises the business rules a note must pass before it is sent, through one note or the whole
 * collection. Each test takes a filled, valid note from a component living in a temporary folder,
 * alters its in-memory fields and calls ValidarRegrasdeNegocios. The verdict is then read twice,
 * from the returned bool and from the text in ErroRegrasdeNegocios. Fields that enter the access
 * key need GerarXML again after a change, otherwise the key still describes the old values.
 */
#include "tests/nfe_services/nfe_services_fixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

struct RegrasTest : ::testing::Test {
    zeltest::TempDir dir;
    // Built from dir, so it must stay declared after it; destruction runs in reverse and the
    // component goes before its folder.
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);

    // The note belongs to the component's collection and stays there until the test ends. Tests
    // keep using earlier references after adding more notes, so Add must not move the ones already
    // stored.
    NotaFiscal& Nota(bool nfce = false)
    {
        NotaFiscal& n = comp->NotasFiscais().Add();
        if (nfce)
            nfetest::PreencherNFCeValida(n.NFe());
        else
            nfetest::PreencherNotaValida(n.NFe());
        n.GerarXML(); // computes the access key the rules check
        return n;
    }
};

// Builds the whole expected text, so comparing against it also fixes the order of the messages and
// how often each appears. The 1234 is the number of the fixture's note.
QString Esperado(const QStringList& msgs)
{
    QString r = QStringLiteral("Erro(s) nas Regras de negócios da nota: 1234\r\n");
    for (const QString& m : msgs)
        r += m + "\r\n";
    return r;
}

} // namespace

TEST_F(RegrasTest, NotasValidasPassam)
{
    NotaFiscal& n = Nota();
    EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();
    EXPECT_TRUE(n.ErroRegrasdeNegocios().isEmpty());
    NotaFiscal& c = Nota(true);
    EXPECT_TRUE(c.ValidarRegrasdeNegocios()) << c.ErroRegrasdeNegocios().toStdString();
    QString erros;
    EXPECT_TRUE(comp->NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());
}

// The faults go in after Nota has computed the key, so the key keeps its valid values and only the
// rule under test reacts. An empty msgs list means the altered note must still pass.
TEST_F(RegrasTest, CadaFalhaDaSuaMensagem)
{
    struct Caso {
        bool nfce;
        std::function<void(TNFe&)> falha;
        QStringList msgs;
    };
    // Some cases pair up: vNF = 201 alone gives 610, yet passes once the first item has CFOP
    // 3.102. Item rules report once per item, so two bad NCMs give 777 twice. Item and total vICMS
    // rise together (18.02 and 36.02) to leave 528 as the sole complaint.
    const Caso casos[] = {
        {false, [](TNFe& n) { n.Total.ICMSTot.vBC = 199.99; },
         {"531-Rejeição: Total da BC ICMS difere do somatório dos itens"}},
        {false, [](TNFe& n) { n.infNFe.SetVersao(3.10); },
         {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
        {false, [](TNFe& n) { n.pag.Clear(); }, {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"}},
        {true, [](TNFe& n) { n.pag.Clear(); },
         {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento",
          "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
        {false, [](TNFe& n) { n.Dest.xNome.clear(); }, {"724-Rejeição: NF-e sem o nome do destinatário"}},
        {false, [](TNFe& n) { n.Ide.indPres = pcEntregaDomicilio; },
         {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
        {false, [](TNFe& n) { n.Emit.IE.clear(); },
         {"229-Rejeição: IE do emitente não informada", "209-Rejeição: IE do emitente inválida "}},
        {false, [](TNFe& n) { n.Ide.dSaiEnt = n.Ide.dEmi.addSecs(-3600); },
         {"506-Rejeição: Data de Saída menor que a Data de Emissão"}},
        {false, [](TNFe& n) { n.Ide.tpAmb = taProducao; },
         {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
          "ambiente do Web Service)"}},
        {false, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = "11444777000162"; },
         {"542-Rejeição: CNPJ do Transportador inválido"}},
        {false, [](TNFe& n) { n.autXML.Add().CNPJCPF = "12345678900"; },
         {"325-Rejeição: CPF autorizado para download inválido"}},
        {false, [](TNFe& n) { n.Det[0].Prod.NCM = "6109"; n.Det[1].Prod.NCM = "61"; },
         {"777-Rejeição: Obrigatória a informação do NCM completo",
          "777-Rejeição: Obrigatória a informação do NCM completo"}},
        {false, [](TNFe& n) { n.Det[0].Imposto.ICMS.vICMS = 18.02; n.Total.ICMSTot.vICMS = 36.02; },
         {"528-Rejeição: Valor do ICMS difere do produto BC e Alíquota"}},
        {false, [](TNFe& n) { n.Total.ICMSTot.vNF = 201; },
         {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
        {false, [](TNFe& n) { n.Total.ICMSTot.vNF = 201; n.Det[0].Prod.CFOP = "3.102"; }, {}},
        {false,
         [](TNFe& n) {
             // The item and the total carry the same 5 so that they agree. The expected note total
             // falls to 195, and 195 + 5 = 200 is what gets accepted.
             n.Det[0].Imposto.ICMS.vICMSDeson = 5;
             n.Total.ICMSTot.vICMSDeson = 5;
             n.Total.ICMSTot.vNF = 200; // expected total + exempted ICMS is accepted
         },
         {}},
        {true, [](TNFe& n) { n.Det[0].Prod.CFOP = "6.102"; n.Det[1].Prod.CFOP = ""; },
         {"725-Rejeição: NFC-e com CFOP inválido", "725-Rejeição: NFC-e com CFOP inválido"}},
        // whole codes only: a piece of a listed code, or two of them run together, is no CFOP
        {true, [](TNFe& n) { n.Det[0].Prod.CFOP = "510"; n.Det[1].Prod.CFOP = "1,5"; },
         {"725-Rejeição: NFC-e com CFOP inválido", "725-Rejeição: NFC-e com CFOP inválido"}},
        {true, [](TNFe& n) { n.Det[0].Prod.CFOP = "5.405"; n.Det[1].Prod.CFOP = "51015102"; },
         {"725-Rejeição: NFC-e com CFOP inválido"}},
        {true, [](TNFe& n) { n.Transp.modFrete = mfContaEmitente; }, {"753-Rejeição: NFC-e com Frete"}},
        {true, [](TNFe& n) { n.Ide.finNFe = fnDevolucao; }, {"715-Rejeição: Rejeição: NFC-e com finalidade inválida"}},
    };
    int i = 0;
    for (const Caso& c : casos) {
        // A fresh note per case keeps one fault from leaking into the next; validation is called
        // on the note alone, not the collection.
        NotaFiscal& n = Nota(c.nfce);
        c.falha(n.NFe());
        const bool ok = n.ValidarRegrasdeNegocios();
        EXPECT_EQ(ok, c.msgs.isEmpty()) << "caso " << i;
        // Full equality, so an unexpected extra rule firing fails the case too.
        EXPECT_EQ(n.ErroRegrasdeNegocios(), c.msgs.isEmpty() ? QString() : Esperado(c.msgs)) << "caso " << i;
        ++i;
    }
}

TEST_F(RegrasTest, EmitentePessoaFisicaPassaComCpfValido)
{
    // The key of a CPF issuer holds "000" + CPF; the key, its check and the issuer rule agree on it.
    auto nota = [this](const QString& cpf) -> NotaFiscal& {
        NotaFiscal& n = comp->NotasFiscais().Add();
        nfetest::PreencherNotaValida(n.NFe());
        // The CPF has to be in place before GerarXML, which writes it into the key; Nota would
        // have built the key with the original issuer.
        n.NFe().Emit.CNPJCPF = cpf;
        n.GerarXML();
        return n;
    };
    NotaFiscal& n = nota(QStringLiteral("529.982.247-25"));
    // Skips the "NFe" prefix (3) and the state code plus year and month (6); the next 14 digits
    // are the issuer. Punctuation is dropped and the 11 digits are padded on the left with three
    // zeros.
    EXPECT_EQ(n.NFe().infNFe.ID.mid(3 + 6, 14), QStringLiteral("00052998224725"));
    EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();

    // Only the last check digit differs, 26 instead of 25, and both the key rule and the issuer
    // rule object, in that order.
    NotaFiscal& errado = nota(QStringLiteral("52998224726"));
    EXPECT_FALSE(errado.ValidarRegrasdeNegocios());
    EXPECT_EQ(errado.ErroRegrasdeNegocios(),
              Esperado({"253-Rejeição: Digito Verificador da chave de acesso composta inválida",
                        "401-Rejeição: CPF do remetente inválido"}));
}

TEST_F(RegrasTest, NFCeAtrasadaPeloRelogio)
{
    const QString msg704 = "704-Rejeição: NFC-e com Data-Hora de emissão atrasada";
    NotaFiscal& n = Nota(true);
    n.NFe().Ide.dEmi = nfetest::Agora().addSecs(-4 * 60);
    EXPECT_TRUE(n.ValidarRegrasdeNegocios());
    // Four minutes late passed and six fails, so the limit lies between them.
    n.NFe().Ide.dEmi = nfetest::Agora().addSecs(-6 * 60);
    EXPECT_FALSE(n.ValidarRegrasdeNegocios());
    EXPECT_TRUE(n.ErroRegrasdeNegocios().contains(msg704 + "\r\n"));
    // Validating again must replace the old text, or 704 would linger. Only its absence is
    // checked, since the key was not rebuilt for the new emission type.
    n.NFe().Ide.tpEmis = teOffLine;
    n.ValidarRegrasdeNegocios();
    EXPECT_FALSE(n.ErroRegrasdeNegocios().contains(msg704));

    // A later clock makes a valid NF-e too old.
    comp->NotasFiscais().Relogio = [] { return nfetest::Agora().addDays(31); };
    NotaFiscal& m = Nota();
    EXPECT_FALSE(m.ValidarRegrasdeNegocios());
    EXPECT_TRUE(m.ErroRegrasdeNegocios().contains("228-Rejeição: Data de Emissão muito atrasada\r\n"));
}

TEST_F(RegrasTest, SeriesAvulsaEColecao)
{
    NotaFiscal& a = Nota();
    a.NFe().Ide.procEmi = peAvulsaFisco;
    a.NFe().Ide.serie = 895;
    // The series is part of the key, so each change of it is followed by a new GerarXML.
    a.GerarXML();
    a.ValidarRegrasdeNegocios();
    EXPECT_FALSE(a.ErroRegrasdeNegocios().contains("451-"));
    // With the same procEmi, 895 raises no 451 while 900 does.
    a.NFe().Ide.serie = 900;
    a.GerarXML();
    a.ValidarRegrasdeNegocios();
    EXPECT_TRUE(a.ErroRegrasdeNegocios().contains("451-Rejeição: Processo de emissão informado inválido"));

    NotaFiscal& b = Nota();
    b.NFe().Ide.serie = 890;
    b.GerarXML();
    b.ValidarRegrasdeNegocios();
    EXPECT_TRUE(b.ErroRegrasdeNegocios().contains("266-Rejeição"));
    EXPECT_FALSE(b.ErroRegrasdeNegocios().contains("503-Rejeição"));

    QString erros;
    EXPECT_FALSE(comp->NotasFiscais().ValidarRegrasdeNegocios(erros));
    // The collection joins the notes' texts in the order they were added, with an extra line break
    // after each.
    EXPECT_EQ(erros, a.ErroRegrasdeNegocios() + "\r\n" + b.ErroRegrasdeNegocios() + "\r\n");
}
