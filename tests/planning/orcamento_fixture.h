/*
 * Builds the data behind the budget statement tests row by row and finds the resulting lines
 * again. The insert helpers return the new ids, which feed the next ones: a budget id goes to
 * goals, values and stock, a category id to its accounts, an account id to titles. mesTrabalhado
 * chains them into one January with known results. A test then opens the budget through
 * TDemonstrativo, and raiz or porChave returns a pointer into the tree that object owns, so the
 * object must outlive it.
 */
#pragma once
// A fresh company database without demo data, the planning data module, and helpers that write
// budgets, the chart of accounts, budget values, paid instalments, goal rows and the budget stock
// movement as the other screens of the program would leave them.
#include "../app/app_fixture.h"

#include "planning/budget/demonstrativo.h"
#include "planning/dm_programacao.h"
#include "platform/db/connection.h"

#include <QDate>

class OrcamentoPlanejamentoTest : public AppDbTest {
protected:
    // Without demo rows, the sums and counts come from what the test itself inserts.
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        // Drops a data module left by an earlier test, so that this one starts with its own.
        DestruirDM_Programacao();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the module goes before the base fixture takes down what it was
        // used with.
        DestruirDM_Programacao();
        AppDbTest::TearDown();
    }

    // Runs one insert with bound values and returns the generated id, which callers use to link
    // the next row.
    static int inserir(const QString& sql, const QVariantMap& p)
    {
        zel::db::Query q(sql);
        q.bindAll(p);
        q.exec();
        return q.lastInsertId().toInt();
    }
    static QVariant escalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }

    int orcamento(const QString& nome, const QString& ano)
    {
        return inserir(QStringLiteral("INSERT INTO orcamento_geral (nome, ano) VALUES (:n, :a)"), {{"n", nome}, {"a", ano}});
    }
    // tipo picks the section of the statement: \"1\" taxes, \"2\" variable costs, \"3\" fixed
    // costs, \"4\" non-operating revenue. Another value such as \"9\" appears nowhere.
    int categoria(const QString& nome, const QString& tipo)
    {
        return inserir(QStringLiteral("INSERT INTO centro_custo_cat (nome, tipo) VALUES (:n, :t)"), {{"n", nome}, {"t", tipo}});
    }
    int conta(int cat, const QString& nome)
    {
        return inserir(QStringLiteral("INSERT INTO centro_custo (id_cat, nome) VALUES (:c, :n)"), {{"c", cat}, {"n", nome}});
    }
    // One stored month of a key (projected and, for the special keys, realized).
    void valor(int orc, const QString& chave, int mes, const QVariant& pro, const QVariant& rea = {})
    {
        // mes runs from 1 to 12; a value outside would index past the month names. These columns
        // are lower case, as in jan_pro, unlike those of the goals table.
        const QString m = QString::fromLatin1(planejamento::Meses[mes - 1]).toLower();
        // Column names cannot be bound, so the month is put into the text. On an existing key just
        // this month's two columns change; leaving out rea sets the realized one to NULL.
        inserir(QStringLiteral("INSERT INTO orcamento_valores (id_orcamento, id_centro_custo, %1_pro, %1_rea) "
                               "VALUES (:o, :k, :p, :r) ON DUPLICATE KEY UPDATE %1_pro = VALUES(%1_pro), %1_rea = VALUES(%1_rea)")
                    .arg(m),
                {{"o", QString::number(orc)}, {"k", chave}, {"p", pro}, {"r", rea}});
    }
    // One title with one instalment.
    void titulo(int conta, const QDate& emissao, double valor, const QString& tipo = QStringLiteral("despesa"),
                const QString& plano = QStringLiteral("dre"), const QString& status = QStringLiteral("Aberta"),
                double juros = 0, double desconto = 0, const QString& original = QStringLiteral("S"))
    {
        // The title goes first because its instalment refers to it by id.
        const int id = inserir(QStringLiteral("INSERT INTO contas_pagar_receber (emissao, tipo, id_centrocusto, tipo_planocontas) "
                                              "VALUES (:e, :t, :c, :p)"),
                               {{"e", emissao}, {"t", tipo}, {"c", conta}, {"p", plano}});
        // The number is fixed at 1, so an account with two instalments in a month is made of two
        // titles.
        inserir(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, valor, juros, "
                               "desconto, status, original) VALUES (:i, 1, :v, :j, :d, :s, :o)"),
                {{"i", id}, {"v", valor}, {"j", juros}, {"d", desconto}, {"s", status}, {"o", original}});
    }
    // Each call adds a row, even for the same month, and the statement sums the rows of the
    // budget.
    void meta(int orc, int mes, double meta, double faturado)
    {
        const QString m = QLatin1String(planejamento::Meses[mes - 1]);
        inserir(QStringLiteral("INSERT INTO metas_valores (id_metas, unidade, %1_MET_AATU, %1_FAT_AATU) VALUES (:o, :u, :m, :f)").arg(m),
                {{"o", orc}, {"u", QStringLiteral("Matriz")}, {"m", meta}, {"f", faturado}});
    }
    // Fills January alone, so its closing carries over as February's opening while February has no
    // closing.
    void estoqueJaneiro(int orc, double inicial, double entrada, double final)
    {
        inserir(QStringLiteral("INSERT INTO movimento_estoque (id_orcamento_geral, JAN_M_Inicial, JAN_M_Entrada, JAN_M_Final) "
                               "VALUES (:o, :i, :e, :f)"),
                {{"o", orc}, {"i", inicial}, {"e", entrada}, {"f", final}});
    }

    // The worked month: January goal 10.000,00 and revenue 9.000,00; tax accounts storing 5 and 3
    // % (realized 450 and 270); a variable account storing 20 % (realized 1.900); product cost 30 %
    // with a stock figure of 2.800; fixed accounts 1.500 and 500 (realized 1.600 and 450); a
    // non-operating account 100 (realized 50).
    struct Mes {
        // Ids of the budget, the four categories and the seven accounts, for tests that look up or
        // extend this month.
        int orc, catImp, catVar, catFix, catNop, icms, pis, comissao, aluguel, salarios, rendimentos;
    };
    // ano has to be a numeric year, because the title dates are built from it and titles of
    // another year are not counted.
    Mes mesTrabalhado(const QString& nome = QStringLiteral("2024"), const QString& ano = QStringLiteral("2024"))
    {
        Mes m{};
        m.orc = orcamento(nome, ano);
        meta(m.orc, 1, 6000, 5000);
        meta(m.orc, 1, 4000, 4000);   // two goal rows: the budget's revenue is their sum
        m.catImp = categoria(QStringLiteral("IMPOSTOS SOBRE VENDAS"), QStringLiteral("1"));
        m.catVar = categoria(QStringLiteral("COMISSOES"), QStringLiteral("2"));
        m.catFix = categoria(QStringLiteral("ADMINISTRATIVAS"), QStringLiteral("3"));
        m.catNop = categoria(QStringLiteral("RECEITAS FINANCEIRAS"), QStringLiteral("4"));
        m.icms = conta(m.catImp, QStringLiteral("ICMS"));
        m.pis = conta(m.catImp, QStringLiteral("PIS"));
        m.comissao = conta(m.catVar, QStringLiteral("COMISSAO VENDEDORES"));
        m.aluguel = conta(m.catFix, QStringLiteral("ALUGUEL"));
        m.salarios = conta(m.catFix, QStringLiteral("SALARIOS"));
        m.rendimentos = conta(m.catNop, QStringLiteral("RENDIMENTOS"));
        const QDate jan(ano.toInt(), 1, 15);
        // Tax, variable and product cost rows store percentages of the goal: 5 + 3 = 8% gives 800,
        // 20% gives 2000, 30% gives 3000. The fixed and non-operating accounts below store
        // amounts.
        valor(m.orc, QString::number(m.icms), 1, 5);
        valor(m.orc, QString::number(m.pis), 1, 3);
        valor(m.orc, QString::number(m.comissao), 1, 20);
        valor(m.orc, QStringLiteral("custoproduto"), 1, 30);
        valor(m.orc, QString::number(m.aluguel), 1, 1500);
        valor(m.orc, QString::number(m.salarios), 1, 500);
        valor(m.orc, QString::number(m.rendimentos), 1, 100);
        titulo(m.icms, jan, 450);
        titulo(m.pis, jan, 270);
        titulo(m.comissao, jan, 1900);
        titulo(m.aluguel, jan, 1600);
        titulo(m.salarios, jan, 300);
        // Ten days later but still in January, so it adds to the 300 above for a realized 450.
        titulo(m.salarios, jan.addDays(10), 150);
        titulo(m.rendimentos, jan, 50);
        // Not realized for the statement: another plan, another year, a copy instalment.
        titulo(m.aluguel, jan, 999, QStringLiteral("despesa"), QStringLiteral("caixa"));
        titulo(m.aluguel, jan.addYears(-1), 777);
        titulo(m.aluguel, jan, 555, QStringLiteral("despesa"), QStringLiteral("dre"), QStringLiteral("Aberta"), 0, 0,
               QStringLiteral("N"));
        // 5000 + 2000 - 4200 = 2800, the realized product cost.
        estoqueJaneiro(m.orc, 5000, 2000, 4200);
        return m;
    }

    // Looks among the top lines alone and compares the whole name, trailing space included;
    // nullptr if there is none.
    static planejamento::NoArvore* raiz(planejamento::TDemonstrativo& d, const QString& unidade)
    {
        for (const auto& n : d.VTT.raizes())
            if (n->dados.F_Unidade == unidade)
                return n.get();
        return nullptr;
    }
    // The row of a key at a level ("2" accounts, "1" categories: their ids may coincide).
    static planejamento::NoArvore* porChave(planejamento::TDemonstrativo& d, const QString& chave,
                                            const QString& nivel = QStringLiteral("2"))
    {
        // Walks the tree at every depth and wants both key and level to match. Top lines such as
        // \"investnovos\" are at level 0, so the default level does not find them.
        for (planejamento::NoArvore* n : d.VTT.EmOrdem())
            if (n->dados.F_Id_Centro_Custo == chave && n->dados.F_Nivel == nivel)
                return n;
        return nullptr;
    }
};
