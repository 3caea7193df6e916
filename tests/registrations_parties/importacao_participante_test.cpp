// Parties and carriers started from an imported NF-e document: the prefilled row, the dialog the
// user completes, and what the import gets back.
#include "participantes_fixture.h"

#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_dialogo.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_participante_importacao.h"
#include "registrations/parties/participante_importacao.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

using namespace participantes;

class ImportacaoParticipanteTest : public ParticipantesTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        ParticipantesTest::SetUp();
        exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058')");
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'SAO PAULO', '3550308'), "
             "(2, 1, 'Campinas', '3509502')");
        antigo_ = ExibirDialogoImportacao();
    }
    void TearDown() override
    {
        ExibirDialogoImportacao() = antigo_;
        ParticipantesTest::TearDown();
    }
    static void exec(const QString& sql) { zel::db::Query::execute(sql); }

    static TEmit emitente(const QString& documento)
    {
        TEmit e;
        e.CNPJCPF = documento;
        e.xNome = "Joana Fornecedora";
        e.xFant = "Loja da Joana";
        e.IE = "ISENTO";
        e.EnderEmit.xLgr = "Rua das Flores";
        e.EnderEmit.nro = "12";
        e.EnderEmit.xCpl = "Sala 3, fundos";
        e.EnderEmit.xBairro = "Centro";
        e.EnderEmit.cMun = 3550308;
        e.EnderEmit.CEP = 1310100;   // 01310-100
        e.EnderEmit.cPais = 1058;
        e.EnderEmit.fone = "1133334444";
        return e;
    }
    std::function<void(QDialog&)> antigo_;
};

TEST_F(ImportacaoParticipanteTest, ASupplierWithACpfOpensPrefilledAsAPersonKeepingTheCepsLeadingZero)
{
    QString pessoa, documento, cep, nome, empresa, indicador, enderecoNFe;
    QVariant cidade, pais;
    ExibirDialogoImportacao() = [&](QDialog& d) {
        auto& dlg = dynamic_cast<TFrm_ClieFor_Update_Fornecedor&>(d);
        dlg.FormShow();
        zel::db::DataSet& ds = *dlg.dataSet();
        pessoa = dlg.CB_Pessoa->currentText();
        documento = ds.value("cnpj_cpf").toString();
        cep = ds.value("cep1").toString();
        nome = ds.value("nome").toString();
        empresa = ds.value("empresa").toString();
        cidade = ds.value("id_cidade1");
        pais = ds.value("id_pais1");
        // Saved as the note fills it: no box left for the clerk.
        indicador = dlg.CB_IndicadorIE->currentText();
        enderecoNFe = dlg.findChild<QComboBox*>("CB_EndNFe")->currentText();
        dlg.Btn_SalvarClick();
    };
    TEmit produtor = emitente("12345678909");
    produtor.CNAE = "0111301";
    produtor.CRT = crtSimplesNacional;
    const int id = InserirParticipante(produtor, {}, {}, {}, teEntradaProdutos, true);
    EXPECT_EQ(pessoa, "Física");
    EXPECT_EQ(documento, "123.456.789-09");
    EXPECT_EQ(cep, "01310100");
    // "Nome Fantasia" the note's trade name, "Razão Social" its legal name.
    EXPECT_EQ(nome, "Loja da Joana");
    EXPECT_EQ(empresa, "Joana Fornecedora");
    EXPECT_EQ(cidade.toInt(), 1);
    EXPECT_EQ(pais.toInt(), 1);
    EXPECT_EQ(indicador, "2 - Contribuinte isento de Inscrição no cadastro de Contribuintes do ICMS");
    EXPECT_EQ(enderecoNFe, "Endereço 1");
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', tipo_cadastro, tipo_pessoa, cnpj_cpf, REPLACE(cep1, '-', ''), situacao, end_nfe) "
                    "FROM clientes_fornecedores_colaboradores WHERE id = :ID",
                    {{"ID", id}})
                  .toString(),
              "fornecedor|Física|123.456.789-09|01310100|Ativo|Endereço 1");
    // The note's activity code and regime.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', CNAE, simples_nacional) FROM clientes_fornecedores_colaboradores "
                    "WHERE id = :ID",
                    {{"ID", id}})
                  .toString(),
              "0111301|Sim");
    // The address's complement as the note writes it, where the fiscal files read it (0150's COMPL).
    EXPECT_EQ(valor("SELECT PRT_COMPLEMENTO FROM PARTICIPANTE WHERE PRT_ID = :ID", {{"ID", id}}).toString(),
              "Sala 3, fundos");
}

// A supplier's "Indicador da IE" from the IE its note gives, as the recipient's indicator means it.
TEST_F(ImportacaoParticipanteTest, ASuppliersIeIndicatorFollowsTheNotesIe)
{
    zel::db::DataSet& ds = *DM_Participantes().CDS_Fornecedores;
    ds.open();
    for (auto [ie, esperado] : {std::pair{"244123456110", 1}, std::pair{"ISENTO", 2}, std::pair{" isento ", 2},
                                std::pair{"", 9}}) {
        SCOPED_TRACE(ie);
        TEmit e = emitente("11222333000181");
        e.IE = ie;
        ds.append();
        PrepararFornecedor(ds, e);
        EXPECT_EQ(ds.value("PRT_INDICADO_IE").toInt(), esperado);
        ds.cancel();
    }
}

// A supplier's "Optante do Simples" from the regime (CRT) its note writes: the Simples Nacional's
// codes (1, 2 and 4, which is read as 1) or the normal regime's (3).
TEST_F(ImportacaoParticipanteTest, ASuppliersSimplesNacionalFollowsTheNotesRegime)
{
    zel::db::DataSet& ds = *DM_Participantes().CDS_Fornecedores;
    ds.open();
    for (auto [crt, esperado] : {std::pair{crtSimplesNacional, "Sim"}, std::pair{crtSimplesExcessoReceita, "Sim"},
                                 std::pair{crtRegimeNormal, "Não"}}) {
        SCOPED_TRACE(esperado);
        TEmit e = emitente("11222333000181");
        e.CRT = crt;
        ds.append();
        PrepararFornecedor(ds, e);
        EXPECT_EQ(ds.value("simples_nacional").toString(), QString::fromUtf8(esperado));
        EXPECT_TRUE(ds.value("CNAE").isNull());
        ds.cancel();
    }
}

TEST_F(ImportacaoParticipanteTest, PersonTypeFollowsTheDocumentsLength)
{
    zel::db::DataSet& ds = *DM_Participantes().CDS_Fornecedores;
    ds.open();
    for (auto [doc, tipo] : {std::pair{"12345678909", "Física"}, std::pair{"11222333000181", "Jurídica"}}) {
        ds.append();
        PrepararFornecedor(ds, emitente(doc));
        EXPECT_EQ(ds.value("tipo_pessoa").toString(), tipo) << doc;
        ds.cancel();
    }
    zel::db::DataSet& t = *DM_Participantes().CDS_Transportadores;
    t.open();
    TTransporta tr;
    tr.CNPJCPF = "98765432100";
    tr.xNome = "Carreto";
    tr.xMun = "CAMPINAS";
    tr.UF = "SP";
    t.append();
    PrepararTransportadora(t, tr);
    EXPECT_EQ(t.value("tipo_pessoa").toString(), "Física");
    EXPECT_EQ(t.value("cgccpf").toString(), "98765432100");
    EXPECT_EQ(t.value("id_municipio").toInt(), 2);
    EXPECT_EQ(t.value("id_pais").toInt(), 1);
    t.cancel();
    EXPECT_EQ(GetCodigoCidade("SAO PAULO", "SP"), 1);
    EXPECT_EQ(GetCidade("0000000"), -1);
    EXPECT_EQ(GetPais("1058"), 1);
    EXPECT_EQ(CepDocumento(0), "");
    EXPECT_EQ(CepDocumento(70040010), "70040010");
}

TEST_F(ImportacaoParticipanteTest, ACustomerGetsTheDeliveryPlaceAndANonNumericDeliveryNumberIsLeftOut)
{
    TDest d;
    d.CNPJCPF = "11222333000181";
    d.xNome = "Cliente Importado";
    d.Email = "compras@cliente.com.br";
    d.indIEDest = inIsento;
    d.EnderDest.xLgr = "Av. Central";
    d.EnderDest.xCpl = "Bloco B";
    d.EnderDest.cMun = 9999998;   // not in the catalogue
    d.EnderDest.cPais = 1058;
    TEntrega entrega;
    entrega.CNPJCPF = "11222333000181";
    entrega.xLgr = "Galpão 3";
    entrega.nro = "S/N";
    entrega.xCpl = "Doca 2";
    entrega.cMun = 3509502;
    zel::db::DataSet& ds = *DM_Participantes().CDS_Clientes;
    ds.open();
    ds.append();
    PrepararCliente(ds, d, {}, entrega);
    EXPECT_EQ(ds.value("tipo_cadastro").toString(), "cliente");
    EXPECT_EQ(ds.value("cnpj_cpf").toString(), "11.222.333/0001-81");
    EXPECT_EQ(ds.value("PRT_INDICADO_IE").toInt(), 2);
    EXPECT_TRUE(ds.value("id_cidade1").isNull());
    EXPECT_EQ(ds.value("id_pais1").toInt(), 1);
    EXPECT_TRUE(ds.value("endereco2").isNull());
    EXPECT_EQ(ds.value("endereco3").toString(), "Galpão 3");
    EXPECT_EQ(ds.value("complemento1").toString(), "Bloco B");
    EXPECT_EQ(ds.value("complemento3").toString(), "Doca 2");
    EXPECT_TRUE(ds.value("complemento2").isNull());
    EXPECT_TRUE(ds.value("numero3").isNull());
    EXPECT_EQ(ds.value("id_cidade3").toInt(), 2);
    EXPECT_EQ(ds.value("end_correio").toString(), "Endereço 3");
    ds.cancel();
}

TEST_F(ImportacaoParticipanteTest, CancellingTheDialogShowsBothMessagesAndStopsTheImport)
{
    ExibirDialogoImportacao() = [](QDialog&) {};   // closed without saving
    EXPECT_THROW(InserirParticipante(emitente("12345678909"), {}, {}, {}, teEntradaProdutos, true),
                 zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "O Cliente/Fornecedor deverá ser cadastrado para que continue importando a Nota Fiscal. Favor verificar. ");
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith("Não foi possível inserir o Cliente/Fornecedor. Motivo: "));
    EXPECT_FALSE(DM_Participantes().CDS_Fornecedores->editing());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), 0);
}

// The names of a party made from a note where the party table keeps them: the legal name (xNome)
// as "Razão Social" (empresa), the trade name (xFant, else the legal name) as "Nome Fantasia"
// (nome); the fiscal files read a company's legal name (PRT_NOME) and its trade name apart.
TEST_F(ImportacaoParticipanteTest, LegalAndTradeNamesOfANoteGoToTheirOwnFields)
{
    ExibirDialogoImportacao() = [](QDialog& d) {
        auto& f = dynamic_cast<TFrm_ClieFor_Update_Fornecedor&>(d);
        f.FormShow();
        f.Btn_SalvarClick();
    };
    const struct {
        const char* documento;
        const char* xFant;
        const char* nome;
    } fornecedores[] = {{"11222333000181", "Loja da Joana", "Loja da Joana"},
                        {"45723174000110", "", "Razão do Documento"},
                        {"44555666000181", "  ", "Razão do Documento"}};
    for (const auto& c : fornecedores) {
        SCOPED_TRACE(c.documento);
        TEmit e = emitente(c.documento);
        e.xNome = "Razão do Documento";
        e.xFant = c.xFant;
        dialogs.clear();
        const int id = InserirParticipante(e, {}, {}, {}, teEntradaProdutos, false);
        ASSERT_GT(id, 0) << dialogs.texts().join(" | ").toStdString();
        const QString esperado = QStringLiteral("Razão do Documento|%1").arg(QString::fromUtf8(c.nome));
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', empresa, nome) FROM clientes_fornecedores_colaboradores WHERE id = :ID",
                        {{"ID", id}})
                      .toString(),
                  esperado);
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', PRT_NOME, PRT_FANTASIA) FROM PARTICIPANTE WHERE PRT_ID = :ID", {{"ID", id}})
                      .toString(),
                  esperado);
    }
    // A recipient's group has the legal name alone: both fields take it.
    TDest d;
    d.CNPJCPF = "11222333000181";
    d.xNome = "Cliente Importado Ltda";
    zel::db::DataSet& ds = *DM_Participantes().CDS_Clientes;
    ds.open();
    ds.append();
    PrepararCliente(ds, d, {}, {});
    EXPECT_EQ(ds.value("empresa").toString(), "Cliente Importado Ltda");
    EXPECT_EQ(ds.value("nome").toString(), "Cliente Importado Ltda");
    ds.cancel();
}

// What a note writes at the layout's maximum (nro, xCpl, xBairro, email 60; IE 14; IM 15; fone 14)
// is saved whole through the dialog the clerk confirms; a text longer than its column (only a
// tampered note has one) is refused naming the field and its group, and nothing is registered.
TEST_F(ImportacaoParticipanteTest, ANotesTextsAtTheLayoutsMaximumAreSavedWholeAndLongerOnesRefusedByName)
{
    const QString n60 = "KM 12,5 - GALPAO " + QString(43, u'7');   // nro of 60
    ExibirDialogoImportacao() = [](QDialog& d) {
        if (auto* f = dynamic_cast<TFrm_ClieFor_Update_Fornecedor*>(&d)) {
            f->FormShow();
            f->Btn_SalvarClick();
        } else {
            auto& c = dynamic_cast<TFrm_ClieFor_Update_Cliente&>(d);
            c.FormShow();
            c.Btn_SalvarClick();
        }
    };
    TEmit e = emitente("11222333000181");
    e.xNome = QString(60, u'N');
    e.xFant = QString(60, u'F');
    e.IE = "12345678901234";
    e.IM = QString(15, u'9');
    e.EnderEmit.xLgr = QString(60, u'L');
    e.EnderEmit.nro = n60;
    e.EnderEmit.xCpl = QString(60, u'C');
    e.EnderEmit.xBairro = QString(60, u'B');
    e.EnderEmit.fone = "55119876543210";
    const int fornecedor = InserirParticipante(e, {}, {}, {}, teEntradaProdutos, false);
    ASSERT_GT(fornecedor, 0) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', nome, empresa, rg_inscestadual, PRT_IM, endereco1, numero1, complemento1, "
                    "bairro1, telefone1) FROM clientes_fornecedores_colaboradores WHERE id = :ID",
                    {{"ID", fornecedor}})
                  .toString()
                  .toStdString(),
              QStringList({e.xFant, e.xNome, e.IE, e.IM, e.EnderEmit.xLgr, n60, e.EnderEmit.xCpl, e.EnderEmit.xBairro,
                           e.EnderEmit.fone})
                  .join('|')
                  .toStdString());

    // The recipient of the company's own note read back, with its pickup place.
    TDest d;
    d.CNPJCPF = "45723174000110";
    d.xNome = "Cliente Importado Ltda";
    d.indIEDest = inNaoContribuinte;
    d.Email = QString(48, u'c') + "@exemplo.com";   // 60
    d.EnderDest.xLgr = "Av. Central";
    d.EnderDest.nro = n60;
    d.EnderDest.cPais = 1058;
    TRetirada r;
    r.CNPJCPF = d.CNPJCPF;
    r.xLgr = "Galpão 3";
    r.nro = n60;
    const int cliente = InserirParticipante({}, d, r, {}, teSaida, false);
    ASSERT_GT(cliente, 0) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', email1, numero1, numero2) FROM clientes_fornecedores_colaboradores "
                    "WHERE id = :ID",
                    {{"ID", cliente}})
                  .toString()
                  .toStdString(),
              QStringList({d.Email, n60, n60}).join('|').toStdString());

    const struct {
        const char* nome;
        std::function<void(TEmit&, TDest&, TRetirada&, TTransporta&)> ajuste;
        const char* erro;
    } recusas[] = {
        {"nro do emitente de 61", [](TEmit& e, TDest&, TRetirada&, TTransporta&) { e.EnderEmit.nro = QString(61, u'1'); },
         "O campo nro do emitente tem 61 caracteres, acima do limite de 60 caracteres."},
        {"xNome do emitente de 71", [](TEmit& e, TDest&, TRetirada&, TTransporta&) { e.xNome = QString(71, u'N'); },
         "O campo xNome do emitente tem 71 caracteres, acima do limite de 70 caracteres."},
        {"email do destinatário de 61",
         [](TEmit&, TDest& d, TRetirada&, TTransporta&) { d.Email = QString(49, u'c') + "@exemplo.com"; },
         "O campo email do destinatário tem 61 caracteres, acima do limite de 60 caracteres."},
        {"nro da retirada de 61", [](TEmit&, TDest&, TRetirada& r, TTransporta&) { r.nro = QString(61, u'1'); },
         "O campo nro do local de retirada tem 61 caracteres, acima do limite de 60 caracteres."},
        {"xEnder do transportador de 91",
         [](TEmit&, TDest&, TRetirada&, TTransporta& t) { t.xEnder = QString(91, u'E'); },
         "O campo xEnder do transportador tem 91 caracteres, acima do limite de 90 caracteres."},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.nome);
        TEmit em = e;
        em.CNPJCPF = "44555666000181";
        TDest dest = d;
        dest.CNPJCPF = "44555666000181";
        TRetirada ret = r;
        TTransporta t;
        t.CNPJCPF = "98765432100";
        t.xNome = "Carreto";
        c.ajuste(em, dest, ret, t);
        dialogs.clear();
        const int antes = valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt();
        if (QByteArray(c.nome).contains("transportador")) {
            try {
                InserirParticipanteTransportadora(t, false);
                ADD_FAILURE() << "aceito";
            } catch (const std::exception& x) {
                EXPECT_STREQ(x.what(), c.erro);
            }
            EXPECT_EQ(valor("SELECT COUNT(*) FROM transportadoras").toInt(), 0);
            continue;
        }
        const bool doFornecedor = QByteArray(c.nome).contains("emitente");
        EXPECT_THROW(InserirParticipante(em, dest, ret, {}, doFornecedor ? teEntradaProdutos : teSaida, false),
                     zel::ui::SilentAbort);
        EXPECT_EQ(dialogs.lastText().toStdString(),
                  std::string("Não foi possível inserir o Cliente/Fornecedor. Motivo: ") + c.erro);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores").toInt(), antes);
    }
}
