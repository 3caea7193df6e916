#include "app_fixture.h"

#include "app/util_excecao.h"
#include "app/core/sistema_global.h"
#include "platform/db/connection.h"

#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

const QString kBaseFk = QStringLiteral("Operação não permitida, registro vinculado em outra tabela.");

TEST(UtilExcecaoTraducao, PrimeiroPadraoQueCasa)
{
    struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"UNQ_AGENCIA_CODIGO violated", "O código da agência já existe. Favor verificar."},
        {"'32/13/2020' is not a valid date", "Data inválida!"},
        {"Field 'NOME' must have a value", "O campo NOME é de preenchimento obrigatório."},
        {"FIELD 'NOME' MUST HAVE A VALUE", "O campo NOME é de preenchimento obrigatório."},
        {"Field NOME must have a value", "O campo  é de preenchimento obrigatório."},
        {"Field 'NOME must have a value", "O campo NOME must have a value é de preenchimento obrigatório."},
        {"violation of PRIMARY or UNIQUE KEY constraint", "Houve violação de Chave. Registro já incluido."},
        {"Input value is out of range", "Campo preenchido com valor não válido. Proceda a correção."},
        {"'25:00' is not a valid time", "Hora inválida, proceda a correção."},
        {"Erro ApplyUpdates: 1 erro", "Não foi possível salvar a modificação no banco de dados."},
        {"'12,3x' is not a valid floating point value", "O valor  12,3x não é válido."},
        {"Field value required: column NOME, table X", "Campo NOME deve ser preenchido."},
        {"Field value required, column NOME", "Campo  deve ser preenchido."},
        // "column " is looked for as written; the upper-case word does not count.
        {"FIELD VALUE REQUIRED: COLUMN NOME, table X", "Campo  deve ser preenchido."},
        // First match wins.
        {"Field 'NOME' must have a value; FOREIGN KEY FK_AGENCIA_BANCO", "O campo NOME é de preenchimento obrigatório."},
        {"UNQ_AGENCIA_CODIGO is not a valid date", "O código da agência já existe. Favor verificar."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::TraduzirExcecao(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(UtilExcecaoTraducao, ChaveEstrangeira)
{
    const QString agencia = kBaseFk + u'\r' +
                            QStringLiteral(" Já existe agência com este banco. Favor excluir a agência primeiro.");
    EXPECT_EQ(TUtil::TraduzirExcecao("violation of FOREIGN KEY constraint \"FK_AGENCIA_BANCO\" on table \"AGENCIA\""),
              agencia);
    // The server's own wording.
    EXPECT_EQ(TUtil::TraduzirExcecao(
                  "Cannot delete or update a parent row: a foreign key constraint fails (`db`.`agencia`, "
                  "CONSTRAINT `FK_AGENCIA_BANCO` FOREIGN KEY (`id_banco`) REFERENCES `banco` (`id`))"),
              agencia);
    EXPECT_EQ(TUtil::TraduzirExcecao("a foreign key constraint fails (`db`.`item`, CONSTRAINT `fk_item_nota`)"),
              kBaseFk);
    // Several constraints named: each sentence, in table order; either of two names brings one up.
    EXPECT_EQ(TUtil::TraduzirExcecao("FOREIGN KEY FK_TRANSFERENCIA_CONTA_CAIXA_OR / FK_BAIXA_CONTA_CAIXA"),
              kBaseFk + QStringLiteral("\r Já existe baixa com esta conta/caixa. Favor excluir a baixa primeiro.") +
                  QStringLiteral("\r Já existe transferência com esta conta/caixa. Favor excluir a transferência primeiro."));
    EXPECT_EQ(TUtil::TraduzirExcecao("FOREIGN KEY FK_VOTACAO_PARTICIPANTE_VOTACA"),
              kBaseFk + QStringLiteral("\r Já existem participantes da votação nesta votação. Favor excluir os "
                                       "participantes da votação primeiro."));
    EXPECT_EQ(TUtil::TraduzirExcecao("FOREIGN KEY FK_VOTACAO_PARTICIPANTE_PARTICI"),
              kBaseFk + QStringLiteral("\r Já existe votação para este participante. Favor excluir a votação primeiro."));
    // A constraint name without the words "foreign key" is no foreign-key error.
    EXPECT_EQ(TUtil::TraduzirExcecao("FK_AGENCIA_BANCO"), QString());
}

TEST(UtilExcecaoTraducao, SemMensagem)
{
    for (const char* t : {"", "   ", "Lost connection to server during query", "FORE IGN KEY"})
        EXPECT_TRUE(TUtil::TraduzirExcecao(QString::fromUtf8(t)).isEmpty()) << t;
}

// What the box says: a known pattern's message, else the general save failure with the server's
// text on the next line; nothing only for a blank text.
TEST(UtilExcecaoTraducao, MensagemMostrada)
{
    const QString geral = QStringLiteral("Não foi possível salvar a modificação no banco de dados.");
    struct {
        const char* texto;
        QString esperado;
    } casos[] = {
        {"", QString()},
        {" \r\n ", QString()},
        {"Lost connection to server during query", geral + u'\n' + QStringLiteral("Lost connection to server during query")},
        {"FORE IGN KEY", geral + QStringLiteral("\nFORE IGN KEY")},
        {"Data too long for column 'nome' at row 1", geral + QStringLiteral("\nData too long for column 'nome' at row 1")},
        {"Duplicate entry '7' for key 'PRIMARY'", QStringLiteral("Houve violação de Chave. Registro já incluido.")},
        {"Field 'NOME' must have a value", QStringLiteral("O campo NOME é de preenchimento obrigatório.")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::MensagemExcecao(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(UtilExcecaoAviso, MostraUmAvisoOuNenhum)
{
    zel::ui::ScriptedDialogs dialogos;
    TUtil::TratarExcecao(std::runtime_error("Field 'NOME' must have a value"));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    const auto& s = dialogos.shown().front();
    EXPECT_EQ(s.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(s.text, QStringLiteral("O campo NOME é de preenchimento obrigatório."));
    EXPECT_EQ(s.icon, zel::ui::Icon::Warning);
    EXPECT_EQ(s.buttons, int(zel::ui::BtnOk));

    // A text no pattern knows is still a failed save the user must hear of.
    dialogos.clear();
    TUtil::TratarExcecao(std::runtime_error("Lost connection to server during query"));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("Não foi possível salvar a modificação no banco de dados.\n"
                                                  "Lost connection to server during query"));
    EXPECT_EQ(dialogos.shown().front().icon, zel::ui::Icon::Warning);

    // Nothing for a blank text, nor for an abort the user was already told about.
    dialogos.clear();
    TUtil::TratarExcecao(QString());
    TUtil::TratarExcecao(zel::ui::SilentAbort());
    EXPECT_TRUE(dialogos.shown().empty());

    // Texts in the exception are UTF-8.
    TUtil::TratarExcecao(std::runtime_error("'Situação' must have a value"));
    EXPECT_EQ(dialogos.lastText(), QStringLiteral("O campo Situação é de preenchimento obrigatório."));
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

// The server's own texts for a repeated key and for both sides of a foreign key.
TEST_F(AppDbTest, TextosDoServidorTraduzidos)
{
    using zel::db::Query;
    Query::execute("CREATE TABLE t_banco (id INT PRIMARY KEY) ENGINE=InnoDB");
    Query::execute("CREATE TABLE t_agencia (id INT PRIMARY KEY, id_banco INT NOT NULL, "
                   "CONSTRAINT FK_AGENCIA_BANCO FOREIGN KEY (id_banco) REFERENCES t_banco (id)) ENGINE=InnoDB");
    Query::execute("INSERT INTO t_banco VALUES (1)");
    Query::execute("INSERT INTO t_agencia VALUES (1, 1)");
    const QString agencia = kBaseFk + u'\r' +
                            QStringLiteral(" Já existe agência com este banco. Favor excluir a agência primeiro.");
    struct {
        const char* sql;
        QString esperado;
    } casos[] = {
        {"INSERT INTO t_banco VALUES (1)", QStringLiteral("Houve violação de Chave. Registro já incluido.")},
        {"DELETE FROM t_banco WHERE id = 1", agencia},
        {"INSERT INTO t_agencia VALUES (2, 99)", agencia},
    };
    for (const auto& c : casos) {
        try {
            Query::execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const zel::db::DbError& e) {
            EXPECT_EQ(TUtil::MensagemExcecao(QString::fromUtf8(e.what())), c.esperado) << e.what();
        }
    }
}

struct ErroDoTeste : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "Classe:" names the class as the code writes it, not the compiler's encoded name.
TEST(ShowErro, ClasseLegivel)
{
    zel::ui::ScriptedDialogs dialogos;
    struct {
        std::function<void()> lancar;
        const char* classe;
    } casos[] = {
        {[] { throw zel::db::DbError(QStringLiteral("Falhou")); }, "DbError"},
        {[] { throw std::runtime_error("Falhou"); }, "runtime_error"},
        {[] { throw ErroDoTeste("Falhou"); }, "ErroDoTeste"},
    };
    for (const auto& c : casos) {
        dialogos.clear();
        try {
            c.lancar();
        } catch (const std::exception& e) {
            TSistema_Global::ShowErro(e);
        }
        EXPECT_EQ(dialogos.lastText(), QStringLiteral("Classe: ") + QLatin1String(c.classe) +
                                           QStringLiteral("\rMensagem: Falhou"));
    }
}

} // namespace
