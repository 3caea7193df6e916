// The checks before an NF-e is built from a note: issuer, participant, pickup and delivery places
// and the items' ICMS situation, each with its warning, in order; and the destination indicator.
#include "nota_fixture.h"

#include "platform/dialogs/dialogs.h"

using zel::db::DataSet;
using zel::db::FieldType;

namespace {

class ValidacaoNotaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        empresa(3);
        empresaValida();
    }

    // Every issuer column the checks read, filled as the layout needs it.
    static void empresaValida()
    {
        exec("UPDATE empresa SET cnpj = '11.111.111/0001-91', razao = 'Zelmora Ind. Ltda', endereco = 'Rua do Porto', "
             "numero = '100', bairro = 'Centro', cep = '13010-000', telefone1 = '(19) 3232-1000', EMP_CRT = 3, "
             "id_cidade = 1 WHERE id = 1");
        exec("UPDATE cidades SET nome = 'Campinas', ibge = '3509502' WHERE id = 1");
        exec("UPDATE estados SET uf = 'SP' WHERE id = 1");
    }

    // The note joined to its participant, as the issuance console passes it: every check passes.
    static std::unique_ptr<DataSet> notaValida(int id = 1)
    {
        auto ds = std::make_unique<DataSet>();
        ds->addField("NFE_ID", FieldType::Integer);
        ds->addField("PRT_INDICADO_IE", FieldType::Integer);
        for (const char* c : {"NFE_RET_ENDERECO", "NFE_ENT_ENDERECO", "PRT_EXTERIOR", "PRT_CNPJ", "PRT_CPF",
                              "PRT_ID_ESTRANGEIRO", "PRT_NOME", "PRT_LOGRADOURO", "PRT_NUMERO", "PRT_BAIRRO",
                              "PRT_MNC_CODIGO", "PRT_MUNICIPIO", "PRT_ESTADO", "PRT_CEP", "PRT_TELEFONE_1"})
            ds->addField(c, FieldType::String, 100);
        for (const char* lugar : {"RET", "ENT"})
            for (const char* c : {"LOGRADOURO", "NUMERO", "BAIRRO", "MNC_CODIGO", "MUNICIPIO", "ESTADO", "CEP"})
                ds->addField(QStringLiteral("PRT_%1_%2").arg(lugar, c), FieldType::String, 100);
        ds->createDataSet();
        ds->insert();
        const QVariantMap valores = {
            {"NFE_ID", id},          {"NFE_RET_ENDERECO", "N"}, {"NFE_ENT_ENDERECO", "N"}, {"PRT_EXTERIOR", "N"},
            {"PRT_CNPJ", "11.222.333/0001-81"}, {"PRT_NOME", "Cliente SP Ltda"}, {"PRT_LOGRADOURO", "Rua A"},
            {"PRT_NUMERO", "10"},    {"PRT_BAIRRO", "Centro"},  {"PRT_MNC_CODIGO", "3509502"},
            {"PRT_MUNICIPIO", "Campinas"}, {"PRT_ESTADO", "SP"}, {"PRT_CEP", "13010-001"}, {"PRT_INDICADO_IE", 1},
            {"PRT_TELEFONE_1", "1932321001"}};
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            ds->setValue(it.key(), it.value());
        for (const char* lugar : {"RET", "ENT"}) {
            const QString p = QStringLiteral("PRT_%1_").arg(lugar);
            ds->setValue(p + "LOGRADOURO", "Rua B");
            ds->setValue(p + "NUMERO", "20");
            ds->setValue(p + "BAIRRO", "Vila");
            ds->setValue(p + "MNC_CODIGO", "3509502");
            ds->setValue(p + "MUNICIPIO", "Campinas");
            ds->setValue(p + "ESTADO", "SP");
            ds->setValue(p + "CEP", "13010-002");
        }
        ds->post();
        ds->first();
        return ds;
    }

    static void muda(DataSet& ds, const QVariantMap& valores)
    {
        ds.edit();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
    }

    static QString mensagem(const DataSet& ds) { return DMManutencaoFiscal().MensagemValidacaoNotaFiscal(ds); }
};

const QVariant nulo = QVariant(QMetaType::fromType<QString>());

} // namespace

TEST_F(ValidacaoNotaTest, IssuerChecksFailInOrderWithTheirWarnings)
{
    struct Caso {
        const char* sql;
        const char* aviso;
    };
    const Caso casos[] = {
        {"UPDATE empresa SET cnpj = ''", "O CNPJ/CPF do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET razao = NULL", "O campo Razão Social do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET endereco = ''", "O campo Logradouro do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET numero = ''", "O campo Número do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET bairro = ''", "O campo Bairro do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE cidades SET ibge = ''",
         "O campo Código do Município do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE cidades SET nome = ''", "O campo Município do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE estados SET uf = ''", "O campo Estado do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET cep = '13010-00'", "O campo CEP do Emitente(Empresa) deverá possuir 8 caracteres."},
        {"UPDATE empresa SET telefone1 = '32-321'", "O campo Telefone do Emitente(Empresa) deverá ser preenchido."},
        {"UPDATE empresa SET telefone1 = '123456789012345'", "O campo Telefone do Emitente(Empresa) deverá ser preenchido."},
        {"UPDATE empresa SET EMP_CRT = NULL", "O campo CRT do Emitente(Empresa) é de preenchimento obrigatório."},
        {"UPDATE empresa SET EMP_CRT = 0", "O campo CRT do Emitente(Empresa) está com valor incorreto."},
        {"UPDATE empresa SET EMP_CRT = 4", "O campo CRT do Emitente(Empresa) está com valor incorreto."},
        // Passing values: a CEP longer than 8 digits, an empty CEP and phone, CRT 1 and 2.
        {"UPDATE empresa SET cep = '130100001'", ""},
        {"UPDATE empresa SET cep = NULL, telefone1 = NULL", ""},
        {"UPDATE empresa SET telefone1 = '(19) 3232-1000'", ""},
        {"UPDATE empresa SET EMP_CRT = 1", ""},
        {"UPDATE empresa SET EMP_CRT = 2", ""},
    };
    auto nota = notaValida();
    EXPECT_EQ(mensagem(*nota), "");
    for (const Caso& c : casos) {
        empresaValida();
        exec(QString::fromUtf8(c.sql));
        EXPECT_EQ(mensagem(*nota), QString::fromUtf8(c.aviso)) << c.sql;
    }
    // Without a company row the first check names the CNPJ.
    exec("DELETE FROM empresa");
    EXPECT_EQ(mensagem(*nota), "O CNPJ/CPF do Emitente(Empresa) é de preenchimento obrigatório.");
}

TEST_F(ValidacaoNotaTest, ParticipantChecksFailInOrderWithTheirWarnings)
{
    struct Caso {
        QVariantMap valores;
        const char* aviso;
    };
    const Caso casos[] = {
        {{{"PRT_CNPJ", nulo}, {"PRT_CPF", nulo}}, "O CNPJ/CPF do Cliente/Fornecedor é de preenchimento obrigatório."},
        // An empty text is present: only an absent CNPJ and CPF fail.
        {{{"PRT_CNPJ", ""}, {"PRT_CPF", nulo}}, ""},
        {{{"PRT_EXTERIOR", "S"}}, "O Id de Estrangeiro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_EXTERIOR", nulo}}, "O Id de Estrangeiro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_NOME", ""}}, "O campo Razão Social do Cliente/Fornecedor é de preenchimento obrigatório."},
        // A text of blanks is not empty.
        {{{"PRT_NOME", " "}}, ""},
        {{{"PRT_LOGRADOURO", nulo}}, "O campo Logradouro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_NUMERO", ""}}, "O campo Número do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_BAIRRO", ""}}, "O campo Bairro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_MNC_CODIGO", ""}}, "O campo Código do Município do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_MUNICIPIO", ""}}, "O campo Município do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_ESTADO", nulo}}, "O campo Estado do Cliente/Fornecedor é de preenchimento obrigatório."},
        // Abroad: no municipality or state needed, but the foreign id is.
        {{{"PRT_EXTERIOR", "S"}, {"PRT_ID_ESTRANGEIRO", "AR-778"}, {"PRT_MNC_CODIGO", ""}, {"PRT_MUNICIPIO", ""},
          {"PRT_ESTADO", ""}},
         ""},
        {{{"PRT_CEP", "13010-01"}}, "O campo CEP do Cliente/Fornecedor deverá possuir 8 caracteres."},
        {{{"PRT_CEP", ""}}, ""},
        {{{"PRT_CEP", "13.010-001"}}, ""},
        {{{"PRT_INDICADO_IE", QVariant()}}, "O campo Indicador de IE do Cliente/Fornecedor é de preenchimento obrigatório."},
        {{{"PRT_INDICADO_IE", 3}},
         "O campo Indicador de IE do Cliente/Fornecedor deverá ser preenchido com 1, 2 ou 9. Favor verificar"},
        {{{"PRT_INDICADO_IE", 9}}, ""},
        {{{"PRT_TELEFONE_1", "12345"}}, "O campo Telefone do Cliente/Fornecedor deverá possuir de 6 a 14 dígitos."},
        {{{"PRT_TELEFONE_1", "(019) 99999-88887777"}},
         "O campo Telefone do Cliente/Fornecedor deverá possuir de 6 a 14 dígitos."},
        {{{"PRT_TELEFONE_1", nulo}}, ""},
    };
    for (const Caso& c : casos) {
        auto nota = notaValida();
        muda(*nota, c.valores);
        EXPECT_EQ(mensagem(*nota), QString::fromUtf8(c.aviso)) << c.valores.keys().join(',').toStdString();
    }
}

TEST_F(ValidacaoNotaTest, PickupAndDeliveryPlacesAreCheckedOnlyWhenTheNoteCarriesThem)
{
    for (const auto& [sigla, nome] : {std::pair{"RET", "Retirada"}, std::pair{"ENT", "Entrega"}}) {
        const QString p = QStringLiteral("PRT_%1_").arg(sigla);
        const QString lugar = QString::fromUtf8(nome);
        const std::pair<const char*, const char*> casos[] = {
            {"LOGRADOURO", "O campo Logradouro de %1 é de preenchimento obrigatório."},
            {"NUMERO", "O campo Número de %1 é de preenchimento obrigatório."},
            {"BAIRRO", "O campo Bairro de %1 é de preenchimento obrigatório."},
            {"MNC_CODIGO", "O campo Código do Município de %1 é de preenchimento obrigatório."},
            {"MUNICIPIO", "O campo Município de %1 é de preenchimento obrigatório."},
            {"ESTADO", "O campo Estado de %1 é de preenchimento obrigatório."}};
        for (const auto& [coluna, aviso] : casos) {
            auto nota = notaValida();
            muda(*nota, {{p + coluna, ""}});
            EXPECT_EQ(mensagem(*nota), "") << "place not carried: " << coluna;
            muda(*nota, {{QStringLiteral("NFE_%1_ENDERECO").arg(sigla), "S"}});
            EXPECT_EQ(mensagem(*nota), QString::fromUtf8(aviso).arg(lugar)) << coluna;
        }
        auto nota = notaValida();
        muda(*nota, {{QStringLiteral("NFE_%1_ENDERECO").arg(sigla), "S"}, {p + "CEP", "1301"}});
        EXPECT_EQ(mensagem(*nota), QStringLiteral("O campo CEP de %1 deverá possuir 8 caracteres.").arg(lugar));
        muda(*nota, {{p + "CEP", nulo}});
        EXPECT_EQ(mensagem(*nota), "");
    }
    // With both places carried and both incomplete, pickup is named first.
    auto nota = notaValida();
    muda(*nota, {{"NFE_RET_ENDERECO", "S"}, {"NFE_ENT_ENDERECO", "S"}, {"PRT_RET_CEP", "1"}, {"PRT_ENT_NUMERO", ""}});
    EXPECT_EQ(mensagem(*nota), "O campo CEP de Retirada deverá possuir 8 caracteres.");
}

TEST_F(ValidacaoNotaTest, GoodsItemsWithoutTheirIcmsSituationAreListedInItemOrder)
{
    nota(7);
    item(70, 7, 3, 1, {{"NFI_TIPO_TRIBUTACAO", 0}, {"NFI_CRT", 3}});                           // no CST
    item(71, 7, 1, 1, {{"NFI_TIPO_TRIBUTACAO", 0}, {"NFI_CRT", 3}});                           // no CST
    item(72, 7, 2, 1, {{"NFI_TIPO_TRIBUTACAO", 0}, {"NFI_CRT", 3}, {"NFI_ICMS_CST", "00"}});
    item(73, 7, 4, 1, {{"NFI_TIPO_TRIBUTACAO", 0}, {"NFI_CRT", 1}, {"NFI_ICMS_CSOSN", "102"}});   // SN: CSOSN enough
    item(74, 7, 5, 3, {{"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_CRT", 3}});                           // service
    item(75, 8, 1, 1, {{"NFI_TIPO_TRIBUTACAO", 0}});                                           // another note
    auto n = notaValida(7);
    EXPECT_EQ(mensagem(*n), "Existem itens sem ICMS configurado. Favor verificar:  Item: 1; Item: 3;");

    // The box and the silent stop; a note that passes shows nothing.
    zel::ui::ScriptedDialogs dlg;
    EXPECT_THROW(DMManutencaoFiscal().ValidacaoNotaFiscal(*n), zel::ui::SilentAbort);
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].icon, zel::ui::Icon::Warning);
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_ICMS_CST = '41' WHERE NFI_NFE_ID = 7");
    EXPECT_NO_THROW(DMManutencaoFiscal().ValidacaoNotaFiscal(*n));
    EXPECT_EQ(dlg.shown().size(), 1u);
}

TEST_F(ValidacaoNotaTest, NoteReadFromTheTablesWithItsParticipantIsValidated)
{
    exec("UPDATE clientes_fornecedores_colaboradores SET numero1 = '55', bairro1 = 'Centro', cep1 = '13010-001', "
         "PRT_INDICADO_IE = 1 WHERE id = 10");
    nota(5, "A", 1, 10);
    item(50, 5, 1, 1, {{"NFI_TIPO_TRIBUTACAO", 0}, {"NFI_CRT", 3}, {"NFI_ICMS_CST", "00"}});
    auto n = DMManutencaoFiscal().GetNotaFiscalNFe(5);
    ASSERT_FALSE(n->isEmpty());
    EXPECT_EQ(n->value("PRT_NOME").toString(), "Cliente SP Ltda");
    EXPECT_EQ(n->value("CFO_DESCRICAO").toString(), "Venda de mercadoria");
    EXPECT_EQ(mensagem(*n), "");
    exec("UPDATE clientes_fornecedores_colaboradores SET bairro1 = '' WHERE id = 10");
    EXPECT_EQ(mensagem(*DMManutencaoFiscal().GetNotaFiscalNFe(5)),
              "O campo Bairro do Cliente/Fornecedor é de preenchimento obrigatório.");
}

TEST_F(ValidacaoNotaTest, DestinationIndicatorMustFitWhereTheParticipantIs)
{
    auto& dm = DMManutencaoFiscal();
    const struct {
        int participante;
        int valido;
    } casos[] = {{10, 1}, {11, 2}, {12, 3}, {999, 1}};   // same state, other state, abroad, missing
    for (const auto& c : casos)
        for (int indicador = 1; indicador <= 3; ++indicador)
            EXPECT_EQ(dm.IdentificacaoOperacaoNFeValida(c.participante, indicador), indicador == c.valido)
                << c.participante << " " << indicador;
}
