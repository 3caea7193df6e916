/*
 * Inserts sample rows, opens the older sales screens one after another and saves a PNG of each for
 * a person to look at. The pictures are not compared with anything, so a changed layout does not
 * fail the run. The rows go in first because the forms read them when a code box is left or a
 * search is applied. Each form lives in a block of its own, so it is destroyed before the next one
 * is built.
 */
#include "legado_fixture.h"

#include "commercial/legacy/forms/ffianacre_pes.h"
#include "commercial/legacy/forms/fvecadped_pes.h"
#include "commercial/legacy/forms/fvecademb_man.h"
#include "commercial/legacy/forms/fveconpag_man.h"
#include "commercial/legacy/forms/fvecodblo_man.h"
#include "commercial/legacy/forms/fvedivcom_man.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

using namespace zel::comercial::legado;

// Pictures of the older sales screens with data, to be looked at: run with ZELMORA_SCREENSHOT_DIR.
TEST_F(LegadoTest, ScreenPictures)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    // Leaves before the first insert, so a run without the variable adds none of the sample rows.
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    // QTDE_DUP 3 agrees with the three lines inserted next, whose percentages 33.33 + 33.33 +
    // 33.34 make exactly 100.
    exec("INSERT INTO FACONPAG (CODIGO, DESCRICAO, QTDE_DUP, DIVISAO, FLAG_IPI, FLAG_ICMS, FLAG_ICMS_ST, ENCARGOS, "
         "VALOR_MINIMO, FLAG_SEG, FLAG_TER, FLAG_QUA, FLAG_QUI, FLAG_SEX, FLAG_SAB, FLAG_DOM, ALTERA_VENCIMENTOS) VALUES "
         "(3, '30/60/90 dias', 3, 'Percentual', 'Rateio duplicata', 'Rateio duplicata', 'Rateio duplicata', 1.5, 100, "
         "'Sim', 'Sim', 'Sim', 'Sim', 'Sim', 'Não', 'Não', 'Sim')");
    exec("INSERT INTO FAITECPG VALUES (3, 1, 30, 'Dias da data', 'Outro', 33.33), (3, 2, 60, 'Dias da data', 'Outro', 33.33),"
         "(3, 3, 90, 'Fora o mês', 'Outro', 33.34)");
    exec("INSERT INTO FACADEMB VALUES (5, 'Caixa 12', 0.75, CURRENT_DATE, NULL)");
    exec("INSERT INTO materia_prima (codigo, nome, uni_medida) VALUES ('P-1', 'Parafuso sextavado', 'UN')");
    exec("INSERT INTO FAEMBPRO VALUES (5, 'P-1', 12, 2, 5, CURRENT_DATE, NULL)");
    exec("INSERT INTO facadrep VALUES (7, 'Representante Sete', NULL), (8, 'Representante Oito', NULL)");
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, cnpj_cpf, vlr_credito, desde) VALUES "
         "(9201, 'cliente', 'Loja Gama', '12.345.678/0001-90', 5000, '2020-02-03')");
    exec("INSERT INTO LIBERA_DEVEDOR VALUES (9201, CURRENT_DATE, 'Pagamento combinado', 'JOSE')");
    exec("INSERT INTO facadped (cod_estab, pedido, data_pedido, cliente, situacao, situacao_blo) VALUES "
         "(1, 77, '2024-02-10', 9201, 'Emitido', 'Liberado')");

    // Pending layout and paint events are processed before the grab, so the picture shows the
    // filled form. The folder has to exist already, since saving a pixmap creates no directories.
    auto foto = [&](QWidget& w, const char* nome) {
        w.show();
        QApplication::processEvents();
        w.grab().save(pasta + "/" + nome + ".png");
    };
    {
        Tfveconpag_man f;
        f.show();
        f.codigo->setText("3");
        // Text set from code moves no focus, so the exit handler is called by hand; without it the
        // box would hold the code but the record would not be loaded.
        f.codigoExit();
        foto(f, "legado_condicao_pagamento");
        f.hide();
    }
    {
        Tfvecodblo_man f;
        f.show();
        f.codigo->setText("21");
        f.codigoExit();
        foto(f, "legado_codigos_bloqueio");
        f.hide();
    }
    {
        Tfvecodblo_imp f;
        foto(f, "legado_codigos_bloqueio_impressao");
    }
    {
        Tfvecademb_man f;
        f.show();
        f.codigo->setText("5");
        f.codigoExit();
        foto(f, "legado_embalagem");
        f.hide();
    }
    {
        Tfveembpro_man f;
        f.show();
        f.codigo_emb->setText("5");
        f.codigo_embExit();
        foto(f, "legado_embalagem_produto");
        f.hide();
    }
    {
        Tfvedivcom_man f;
        f.quem_chamou = "PEDIDO";
        f.show();
        f.representante->setText("7");
        f.representanteExit();
        foto(f, "legado_divisao_comissao");
        f.finalizado = true;
    }
    {
        Tffianacre_pes f;
        f.show();
        f.cliente->setText("9201");
        f.clienteExit();
        f.b_aplicarClick();
        foto(f, "legado_analise_credito");
    }
    {
        // Nothing is typed here: the screen is pictured just as it opens.
        Tffilibfat_man f;
        foto(f, "legado_liberacao_devedor");
    }
    {
        Tfvecadped_pes f;
        f.show();
        f.cod_estab->setText("1");
        f.cliente->setText("9201");
        f.b_aplicarClick();
        foto(f, "legado_pesquisa_pedido");
    }
    {
        // No search text is set, so the picture shows the result of the form's initial criteria.
        Tfveconpag_pes f;
        f.show();
        f.b_aplicarClick();
        foto(f, "legado_pesquisa_condicao");
    }
}
