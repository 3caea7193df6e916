#pragma once
// The note screens over a fresh company database: dialogs scripted, forms never run modally, the
// seams of the screens put back after each test, and a picture of a screen saved when
// ZELMORA_SCREENSHOT_DIR names a folder (checked by eye).
#include "nota_fixture.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "financial/dm_caixa.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <functional>
#include <vector>

// What the note screens leave behind: the data modules they open and forms shown modally again.
inline void DesfazerTelasDeNota()
{
    DestruirDMPesquisaFiscal();
    DestruirDM_Caixa();
    DestruirDMManutencaoComercial();
    DestruirDMPesquisaCadastro();
    DestruirDM_Estoque();
    DestruirDMManutencaoConfiguracao();
    zel::ui::ExibirModal() = true;
}

class TelasNotaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        zel::ui::ExibirModal() = false;
        // The colour/size grid of the products with one: line 1, columns 1 and 2.
        exec("INSERT INTO GRADE (grd_id, grd_nome) VALUES (3, 'Camisetas')");
        exec("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id, grl_sigla) VALUES (1, 3, 'U')");
        exec("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id, grc_sigla) VALUES (1, 3, 'P'), (2, 3, 'M')");
    }
    void TearDown() override
    {
        for (auto it = restaurar_.rbegin(); it != restaurar_.rend(); ++it)
            (*it)();
        restaurar_.clear();
        DesfazerTelasDeNota();
        NotaFiscalTest::TearDown();
    }
    // The item editor's grid dialog answered by the road tests (defined beside them).
    void gradeUmEORestante();
    // Replaces a seam for this test only.
    template <class F> void trocar(F& seam, F novo)
    {
        F antigo = seam;
        seam = std::move(novo);
        restaurar_.push_back([&seam, antigo] { seam = antigo; });
    }
    static void fotografar(QWidget& w, const QString& nome, QSize tamanho = {})
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        if (tamanho.isValid())
            w.resize(tamanho);
        w.show();
        QApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
    // Participant 10 (SP) with its IE indicator, the company, the NF parameters and a
    // note 1 of the given kind and status numbered "000000123".
    void notaCompleta(const QString& status = "A", int tipo = 1, int finalidade = 1)
    {
        empresa();
        parametros();
        exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id IN (10, 11)");
        nota(1, status, tipo);
        exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000123', NFE_FINNFE = :F, NFE_IDDEST = 1, NFE_TPEMIS = 1, "
             "NFE_INDPAG = 0, NFE_INDFINAL = 1, NFE_TRANSP_MODFRETE = 9, NFE_VENDEDOR_PRT_ID = 13 WHERE NFE_ID = 1",
             {{"F", finalidade}});
    }
    // Opens note id in the editing chain, in edit.
    static zel::db::DataSet& editarNota(int id)
    {
        zel::db::DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.close();
        n.setParam("NFE_ID", id);
        n.open();
        n.edit();
        return n;
    }
    std::vector<std::function<void()>> restaurar_;
};
